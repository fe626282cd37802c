# What the scripts share; each sources this from the top of the repository.

# Compile jobs for a build: one a processor, at most 8, so a build leaves a large machine usable.
dotmq_jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))

# Installs what the scripts need (scripts/setup.sh) unless a script that ran this one did so
# already: the mark is in the environment, which the scripts a script runs inherit.
dotmq_setup() {
    [ "${DOTMQ_SET_UP:-}" = 1 ] && return 0
    bash scripts/setup.sh || return 1
    export DOTMQ_SET_UP=1
}

# dotmq_build [-q] PRESET [ARG...]: configures the CMake preset PRESET and builds it with
# $dotmq_jobs jobs, the ARGs added to the build (a --target); -q keeps the configure's report
# off the output. The status is the first step's that failed.
dotmq_build() {
    local quiet=false
    if [ "$1" = -q ]; then
        quiet=true
        shift
    fi
    local preset=$1
    shift
    if $quiet; then
        cmake --preset "$preset" >/dev/null || return
    else
        cmake --preset "$preset" || return
    fi
    cmake --build --preset "$preset" -j"$dotmq_jobs" "$@"
}
