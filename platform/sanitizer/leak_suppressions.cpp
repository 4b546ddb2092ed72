// Leaks of outside libraries that LeakSanitizer reports at exit; nothing of ours belongs here.
extern "C" const char* __lsan_default_suppressions() {
    // fontconfig keeps its configuration and caches for the life of the process (freed only by
    // FcFini); SDL's session-bus connection through libdbus does the same.
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}

// The summary of the suppressions used would land on standard error, which tests read.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
