// The sanitizer build's defaults for its programs and tests, run by hand or by ctest without
// scripts/sanitize.sh's environment: the same options, and the one known leak
// (tests/sanitizer/leaks.supp).
extern "C" {

const char* __asan_default_options()
{
    return "detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1";
}

const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

}
