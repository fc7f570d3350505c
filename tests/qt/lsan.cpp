// Leaks of the system libraries Qt draws with are theirs to keep: the font
// configuration library holds its caches until the process ends.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
