// The sanitizer options built into every program of the sanitized build
// (TIJORIX_SANITIZE). The runtimes ask for these before main(); options in
// ASAN_OPTIONS, LSAN_OPTIONS or UBSAN_OPTIONS still override them.

extern "C" {

// Any error stops the program with a non-zero exit, and leaks are checked at
// exit. Use-after-return detection stays off: it doubles the stack of every
// frame and the suite runs long enough as it is.
const char* __asan_default_options() {
    return "halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=0:"
           "check_initialization_order=1:strict_init_order=1";
}

// Leaks inside system libraries only; ours are fixed, never suppressed.
const char* __lsan_default_options() {
    return "suppressions=" TIJORIX_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

// Undefined behaviour stops the program with its stack.
const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1:suppressions=" TIJORIX_UBSAN_SUPPRESSIONS;
}

}
