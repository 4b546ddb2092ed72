/*
 * Checks the file dialogs' helpers for filters, name patterns, default extensions, paths and
 * directory listings. Apart from the listing test, which fills a temporary directory, they work on
 * strings alone, so the paths in their tables need not exist.
 */
#include "platform/commdlg/file_listing.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_directory.h"

namespace {

using namespace platform::commdlg;

TEST(FileListing, FilterTextSplitsIntoDescriptionAndPatternPairs) {
    // The filter is a run of NUL-separated strings ended by an empty one. The literal's own
    // terminator supplies that second NUL after the last pattern.
    auto pairs = ParseFilter("Text Files (*.TXT)\0*.txt\0ASCII Files (*.ASC)\0*.asc\0All Files (*.*)\0*.*\0");
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0].description, "Text Files (*.TXT)");
    EXPECT_EQ(pairs[0].patterns, "*.txt");
    EXPECT_EQ(pairs[2].patterns, "*.*");
    EXPECT_TRUE(ParseFilter(nullptr).empty());
    // A description with no pattern after it makes no pair.
    EXPECT_TRUE(ParseFilter("Lonely description\0").empty());
}

// Patterns are separated by semicolons, and a blank after one is ignored. The whole name has to
// match, so a.txt.bak fails *.txt, while *.* also takes a name without a dot.
TEST(FileListing, PatternsMatchIgnoringCaseAndStarDotStarMatchesEveryName) {
    struct Case {
        const char* name;
        const char* patterns;
        bool matches;
    };
    const Case cases[] = {
        {"reply.txt", "*.txt", true},       {"REPLY.TXT", "*.txt", true}, {"reply.asc", "*.txt", false},
        {"reply.asc", "*.txt;*.asc", true}, {"notes", "*.*", true},       {"notes", "*.txt", false},
        {"a.txt.bak", "*.txt", false},      {"x1.log", "x?.log", true},   {"reply.asc", "*.txt; *.asc", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesPatterns(c.name, c.patterns), c.matches) << c.name << " " << c.patterns;
}

// A leading dot doesn't start an extension either, so .profile still gets one.
TEST(FileListing, DefaultExtensionIsAddedOnlyToANameWithoutOne) {
    struct Case {
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"/tmp/reply", "/tmp/reply.txt"},
        {"/tmp/reply.asc", "/tmp/reply.asc"},
        {"/tmp.d/reply", "/tmp.d/reply.txt"},  // a dot in the directory is no extension
        {"/tmp/.profile", "/tmp/.profile.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(WithDefaultExtension(c.path, "txt"), c.expected);
    // With no default extension the name stays as typed, without a dangling dot.
    EXPECT_EQ(WithDefaultExtension("/tmp/reply", ""), "/tmp/reply");
}

// An absolute name replaces the directory, and ".." is resolved in the text: /home/ann with
// ../bob/reply.txt gives /home/bob/reply.txt.
TEST(FileListing, TypedNamesResolveAgainstTheDirectoryWithoutATrailingSlash) {
    struct Case {
        const char* directory;
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {"/home/ann", "reply.txt", "/home/ann/reply.txt"},
        {"/home/ann", "../bob/reply.txt", "/home/bob/reply.txt"},
        {"/home/ann", "/tmp/x", "/tmp/x"},
        {"/home/ann", "sub/", "/home/ann/sub"},
        {"/home", "..", ""},  // the root is the empty string
        {"", "etc", "/etc"},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolvePath(c.directory, c.typed), c.expected) << c.typed;
    EXPECT_EQ(ParentOf("/home/ann/reply.txt"), "/home/ann");
    // The parent of a top-level name is the root, again as the empty string, so the result can be
    // passed back to ResolvePath as a directory.
    EXPECT_EQ(ParentOf("/etc"), "");
    EXPECT_EQ(NameOf("/home/ann/reply.txt"), "reply.txt");
}

TEST(FileListing, ListingSortsIgnoringCaseFiltersFilesAndHidesDotNames) {
    testsupport::TempDirectory dir;
    for (const char* name : {"b.txt", "A.TXT", "c.asc", ".hidden.txt"})
        testsupport::WriteFileBytes(dir.File(name), "x");
    std::filesystem::create_directory(dir.File("zeta"));
    std::filesystem::create_directory(dir.File("Alpha"));
    std::filesystem::create_directory(dir.File(".git"));

    // The pattern applies to files only: Alpha and zeta are listed although neither matches *.txt.
    DirectoryListing listing = ListDirectory(dir.path(), "*.txt");
    EXPECT_EQ(listing.files, (std::vector<std::string>{"A.TXT", "b.txt"}));
    EXPECT_EQ(listing.directories, (std::vector<std::string>{"Alpha", "zeta"}));
    // The three are A.TXT, b.txt and c.asc; even *.* doesn't bring in .hidden.txt, and directories
    // aren't counted among the files.
    EXPECT_EQ(ListDirectory(dir.path(), "*.*").files.size(), 3u);
}

}  // namespace
