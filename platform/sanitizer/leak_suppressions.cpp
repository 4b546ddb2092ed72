// Leaks of outside libraries that LeakSanitizer reports at exit; nothing of ours belongs here.
extern "C" const char* __lsan_default_suppressions() {
    // fontconfig keeps its configuration and caches for the life of the process (freed only by
    // FcFini); SDL's session-bus connection through libdbus does the same. A display lost in the
    // middle of an X call is left by a jump out of Xlib, which strands what libXext had allocated
    // for the call (its record of the display, made before the extension's first query); nothing
    // of ours calls libXext.
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n"
           "leak:libXext.so\n";
}

// The summary of the suppressions used would land on standard error, which tests read.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
