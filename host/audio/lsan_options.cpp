// The options LeakSanitizer starts with in a sanitizer build of a program that decodes audio:
// the suppressions of the decoder libraries' own leaks, kept beside the decoder. An
// LSAN_OPTIONS in the environment still wins.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0:suppressions=" DOTMQ_LSAN_SUPPRESSIONS;
}
