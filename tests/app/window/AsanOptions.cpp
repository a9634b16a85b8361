// Mesa's driver keeps a few allocations until the process ends; the sanitizer build would call them
// leaks and fail every GL test. Leak checking stays on for the rest of the suite.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
