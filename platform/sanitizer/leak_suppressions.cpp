// Leaks of outside libraries that LeakSanitizer reports at exit; nothing of ours belongs here.
extern "C" const char* __lsan_default_suppressions() {
    // fontconfig keeps its configuration and caches for the life of the process (freed only by
    // FcFini); SDL's session-bus connection through libdbus does the same. A display lost in the
    // middle of a display call is left by a jump out of SDL and Xlib, which strands what they had
    // allocated for the call: the X extensions' records of the display (made before each
    // extension's first query) and SDL's own. The stacks end in those libraries (they keep no
    // frame pointers), so only whole libraries can be named. Nothing of ours calls the
    // extensions; an SDL object we forgot to free would go unreported too, the price of a lost
    // display that ends the process without a false report.
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n"
           "leak:libXext.so\n"
           "leak:libXcursor.so\n"
           "leak:libXrender.so\n"
           "leak:libSDL2-2.0.so\n";
}

// The summary of the suppressions used would land on standard error, which tests read.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
