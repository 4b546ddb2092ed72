// Whether the installed bin folder is on PATH, and the line that puts it there.
#include "engine/search_path.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(SearchPath, TheFolderIsFoundOnlyAsAWholeEntry) {
    struct Case {
        const char* folder;
        const char* path;
        bool found;
    } cases[] = {
        {"/home/ann/.local/bin", "/usr/bin:/home/ann/.local/bin:/bin", true},
        {"/home/ann/.local/bin", "/home/ann/.local/bin", true},
        {"/home/ann/.local/bin", "/home/ann/.local/bin/:/bin", true},
        {"/home/ann/.local//bin", "//home/ann/.local/bin", true},
        {"/home/ann/.local/bin", "/usr/local/bin:/usr/bin:/bin", false},
        {"/home/ann/.local/bin", "/home/ann/.local/bin2:/home/ann/.local", false},
        {"/home/ann/.local/bin", "", false},
        {"/home/ann/.local/bin", "::", false},
        {"/opt/my apps/bin", "/usr/bin:/opt/my apps/bin", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OnSearchPath(c.folder, c.path), c.found) << c.folder << " in " << c.path;
}

TEST(SearchPath, TheExportLineKeepsAnyFolderWhole) {
    EXPECT_EQ(PathExportLine("/home/ann/.local/bin"), "export PATH=\"/home/ann/.local/bin:$PATH\"");
    // A shell that reads the line gets the folder back, in front of what PATH was.
    for (std::string folder : {"/opt/my apps/bin", "/opt/a\"b$c`d\\e/bin", "/opt/Grüße/bin"}) {
        std::string command = "PATH=/usr/bin:/bin; " + PathExportLine(folder) + "; test \"$PATH\" = '" +
                              folder + ":/usr/bin:/bin'";
        EXPECT_EQ(std::system(command.c_str()), 0) << PathExportLine(folder);
    }
}
