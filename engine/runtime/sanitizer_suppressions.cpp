// Built into sanitizer builds only (BRAINSPROUTS_SANITIZE). LeakSanitizer reads this at start in
// every binary: leaks inside system libraries we don't own are not ours to mend. fontconfig
// keeps part of the configuration it loads on first use without a pointer to it.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
