# The audio libraries of the Windows tools, the same the native build takes from Debian's
# packages: libsndfile (WAV, FLAC and Ogg Vorbis, with libFLAC, libvorbis, libogg and libopus
# below it), libmpg123 (MP3) and FFTW3 (the spectrum's transform). Each is cross-built here, into
# the build tree, from Debian's own source package (cmake/debian_source.sh), as a static library
# and nothing else: no programs, tests, documentation or shared libraries of theirs. The targets
# are dotmq::sndfile, dotmq::mpg123 and dotmq::fftw3.
include(ExternalProject)
set(dotmq_audio_prefix ${CMAKE_BINARY_DIR}/audio)
set(dotmq_audio_root ${dotmq_audio_prefix}/install)
set(dotmq_audio_args
    -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-i686-posix.cmake
    -DDOTMQ_FIND_ROOT=${dotmq_audio_root}
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX=${dotmq_audio_root}
    -DBUILD_SHARED_LIBS=OFF
    -DBUILD_TESTING=OFF)
# The libraries' pkg-config lookups find what was built here, never the build machine's own.
set(dotmq_audio_cmake ${CMAKE_COMMAND} -E env PKG_CONFIG_LIBDIR=${dotmq_audio_root}/lib/pkgconfig
    ${CMAKE_COMMAND})

# dotmq_debian_library(NAME PACKAGE [DEPENDS ...] [ARGS ...] [BUILD ...] [INSTALL ...]): the
# source package PACKAGE built as the project NAME with the common arguments and ARGS.
function(dotmq_debian_library name package)
    cmake_parse_arguments(library "" "SOURCE_SUBDIR" "DEPENDS;ARGS;CONFIGURE;BUILD;INSTALL"
        ${ARGN})
    set(steps)
    if(library_CONFIGURE)
        list(APPEND steps CONFIGURE_COMMAND ${library_CONFIGURE})
    endif()
    if(library_BUILD)
        list(APPEND steps BUILD_COMMAND ${library_BUILD})
    endif()
    if(library_INSTALL)
        list(APPEND steps INSTALL_COMMAND ${library_INSTALL})
    endif()
    if(library_SOURCE_SUBDIR)
        list(APPEND steps SOURCE_SUBDIR ${library_SOURCE_SUBDIR})
    endif()
    ExternalProject_Add(${name}_build
        PREFIX ${dotmq_audio_prefix}/${name}
        DOWNLOAD_DIR ${dotmq_audio_prefix}/${name}/download
        SOURCE_DIR ${dotmq_audio_prefix}/${name}/source
        DOWNLOAD_COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/debian_source.sh ${package}
            ${dotmq_audio_prefix}/${name}/source
        CMAKE_COMMAND ${dotmq_audio_cmake}
        CMAKE_ARGS ${dotmq_audio_args} ${library_ARGS}
        DEPENDS ${library_DEPENDS}
        ${steps})
endfunction()

dotmq_debian_library(ogg libogg ARGS -DINSTALL_DOCS=OFF)
# Opus by its configure script: its release lacks a file that its CMake build includes.
dotmq_debian_library(opus opus
    CONFIGURE <SOURCE_DIR>/configure -q --host=i686-w64-mingw32 --prefix=${dotmq_audio_root}
        --enable-static --disable-shared --disable-doc --disable-extra-programs
        --disable-stack-protector CC=i686-w64-mingw32-gcc-posix
    BUILD make -s
    INSTALL make -s install)
dotmq_debian_library(vorbis libvorbis DEPENDS ogg_build)
dotmq_debian_library(flac flac DEPENDS ogg_build
    ARGS -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOCS=OFF
        -DINSTALL_MANPAGES=OFF -DWITH_STACK_PROTECTOR=OFF -DWITH_FORTIFY_SOURCE=OFF)
# MP3 goes to libmpg123 itself, as the decoder reads it; libsndfile's own MPEG codecs would want
# the LAME encoder too.
dotmq_debian_library(sndfile libsndfile DEPENDS ogg_build opus_build vorbis_build flac_build
    ARGS -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DENABLE_CPACK=OFF -DENABLE_MPEG=OFF
        -DINSTALL_MANPAGES=OFF -DENABLE_EXTERNAL_LIBS=ON -DCMAKE_C_FLAGS=-DFLAC__NO_DLL)
# Only the decoding library of mpg123: not its output library or its programs.
dotmq_debian_library(mpg123 mpg123 SOURCE_SUBDIR ports/cmake
    ARGS -DBUILD_LIBOUT123=OFF
    BUILD ${CMAKE_COMMAND} --build <BINARY_DIR> --target libmpg123 libsyn123)
# The transform in double precision, as spectrum_transform.cpp plans it, with FFTW's own aligned
# allocation: the C runtime of Windows has no posix_memalign.
dotmq_debian_library(fftw3 fftw3
    ARGS -DBUILD_TESTS=OFF -DDISABLE_FORTRAN=ON -DENABLE_SSE2=ON -DCMAKE_C_FLAGS=-DWITH_OUR_MALLOC)

file(MAKE_DIRECTORY ${dotmq_audio_root}/include)
# dotmq_audio_target(TARGET BUILD LIBRARIES LIBRARY... [SYSTEM LIBRARY...]): an imported static
# library of the build root, the first library the one its users name and the rest what it needs
# beneath it, then the Windows libraries it calls.
function(dotmq_audio_target target build)
    cmake_parse_arguments(audio "" "" "LIBRARIES;SYSTEM" ${ARGN})
    list(TRANSFORM audio_LIBRARIES PREPEND ${dotmq_audio_root}/lib/lib)
    list(TRANSFORM audio_LIBRARIES APPEND .a)
    list(POP_FRONT audio_LIBRARIES first)
    add_library(${target}_audio STATIC IMPORTED GLOBAL)
    set_target_properties(${target}_audio PROPERTIES
        IMPORTED_LOCATION ${first}
        INTERFACE_INCLUDE_DIRECTORIES ${dotmq_audio_root}/include
        INTERFACE_LINK_LIBRARIES "${audio_LIBRARIES};${audio_SYSTEM}")
    add_dependencies(${target}_audio ${build})
    add_library(dotmq::${target} ALIAS ${target}_audio)
endfunction()
# Opus's configure script fortifies the string calls of any GCC build: those checks are in the
# compiler's own static libssp.
dotmq_audio_target(sndfile sndfile_build LIBRARIES sndfile FLAC vorbisenc vorbis opus ogg
    SYSTEM ssp)
# libmpg123 opens a file by its name with the shell's path functions.
dotmq_audio_target(mpg123 mpg123_build LIBRARIES mpg123 SYSTEM shlwapi)
dotmq_audio_target(fftw3 fftw3_build LIBRARIES fftw3)
