// The installed desktop entry names the installed program by its full path, in the quoting and
// escapes desktop entries use, and still validates.
#include "engine/desktop_entry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/support/temp_directory.h"

namespace {
// Checks how EntryWithProgramPaths rewrites the Exec and TryExec lines of a desktop entry once the
// target directory is known. Both tests pass the same script, whose one program is installed as
// bin/kestrova, and compare the whole returned text, so a change to an unrelated line fails too.
// The first test also writes each result to a file and runs desktop-file-validate on it, so that
// tool has to be on PATH.
SetupScript KestrovaScript() {
    SetupScript script;
    script.files = {{"kestrova_", "bin/kestrova", true},
                    {"kestrova.html_", "share/doc/kestrova/kestrova.html", false},
                    {"kestrova.desktop_", "share/applications/kestrova.desktop", false, true}};
    return script;
}

const char* const kEntry =
    "[Desktop Entry]\n"
    "Type=Application\n"
    "Name=Kestrova\n"
    "Exec=kestrova\n"
    "TryExec=kestrova\n"
    "Icon=kestrova\n";
}  // namespace

// The two keys follow different rules. For /opt/100% the percent sign doubles in Exec, where it
// would start a field code, and stays single in TryExec. One backslash in the folder becomes four
// in Exec, doubled by the quoting and again by the string escape, but two in TryExec.
TEST(DesktopEntry, ExecAndTryExecNameTheInstalledProgramQuotedAndEscaped) {
    struct Case {
        const char* target;
        const char* exec;
        const char* tryExec;
    } cases[] = {
        {"/home/ann/.local", "/home/ann/.local/bin/kestrova", "/home/ann/.local/bin/kestrova"},
        {"/home/ann/my apps", "\"/home/ann/my apps/bin/kestrova\"", "/home/ann/my apps/bin/kestrova"},
        {"/opt/Grüße-1", "/opt/Grüße-1/bin/kestrova", "/opt/Grüße-1/bin/kestrova"},
        {"/opt/100%", "/opt/100%%/bin/kestrova", "/opt/100%/bin/kestrova"},
        {"/opt/a\"b$c`d", "\"/opt/a\\\\\"b\\\\$c\\\\`d/bin/kestrova\"", "/opt/a\"b$c`d/bin/kestrova"},
        {"/opt/back\\slash", "\"/opt/back\\\\\\\\slash/bin/kestrova\"", "/opt/back\\\\slash/bin/kestrova"},
        {"/opt/tab\there", "\"/opt/tab\\there/bin/kestrova\"", "/opt/tab\\there/bin/kestrova"},
    };
    testsupport::TempDirectory dir;
    for (const Case& c : cases) {
        std::string entry = EntryWithProgramPaths(kEntry, KestrovaScript(), c.target);
        EXPECT_EQ(entry, std::string("[Desktop Entry]\nType=Application\nName=Kestrova\nExec=") + c.exec +
                             "\nTryExec=" + c.tryExec + "\nIcon=kestrova\n")
            << c.target;
        std::string path = dir.File("kestrova.desktop");
        // The unnamed stream closes at the end of this statement, so the validator reads the
        // complete entry.
        std::ofstream(path, std::ios::binary) << entry;
        std::string validate = "desktop-file-validate '" + path + "' >&2";
        EXPECT_EQ(std::system(validate.c_str()), 0) << c.target << "\n" << entry;
    }
}

TEST(DesktopEntry, ArgumentsLineEndsAndOtherCommandsAreKept) {
    // The last line names kestrova.html, which the script installs but does not mark as a program,
    // and it has no line end; both must come back unchanged.
    std::string entry = EntryWithProgramPaths(
        "[Desktop Entry]\r\nExec=kestrova -f:%u\r\nTryExec=other\r\n# Exec=kestrova\r\n"
        "[Desktop Action Whois]\r\nExec=kestrova -w:x@y\r\nName=kestrova\r\nExec=kestrova.html",
        KestrovaScript(), "/t");
    EXPECT_EQ(entry,
              "[Desktop Entry]\r\nExec=/t/bin/kestrova -f:%u\r\nTryExec=other\r\n# Exec=kestrova\r\n"
              "[Desktop Action Whois]\r\nExec=/t/bin/kestrova -w:x@y\r\nName=kestrova\r\nExec=kestrova.html");
}
