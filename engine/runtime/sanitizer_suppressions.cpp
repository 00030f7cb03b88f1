// Built into sanitizer builds only (BRAINSPROUTS_SANITIZE). LeakSanitizer reads this at start in
// every binary: leaks inside system libraries we don't own are not ours to mend. fontconfig
// keeps part of the configuration it loads on first use without a pointer to it; libdbus, which
// SDL opens in a desktop session, keeps a buffer of its connection past the quit.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
