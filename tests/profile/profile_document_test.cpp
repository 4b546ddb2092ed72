/*
 * Checks edits to INI text held in memory: parse, change, serialize, then compare the result byte
 * for byte. The rule behind most cases is that an edit leaves the other lines as they were, with
 * their comments, odd lines, blanks and line ends.
 */
#include "platform/profile/profile_document.h"

#include <gtest/gtest.h>

using platform::profile::ProfileDocument;

namespace {

// The edit is a plain function pointer, so a lambda passed here cannot capture anything.
std::string Edited(std::string_view before, void (*edit)(ProfileDocument&)) {
    ProfileDocument doc = ProfileDocument::Parse(before);
    edit(doc);
    return doc.Serialize();
}

TEST(ProfileDocument, EditTouchesOnlyItsOwnLine) {
    const std::string before =
        "; settings\r\n"
        "\r\n"
        "[Unknown]\r\n"
        "  odd line without equals\r\n"
        "[kestrova]\r\n"
        "Top = 5\r\n"
        "left=20\r\n"
        "\r\n"
        "; font follows\r\n"
        "[font]\r\n"
        "height=0";
    std::string after = Edited(before, [](ProfileDocument& d) { d.SetValue("KESTROVA", "TOP", "7"); });
    std::string expected = before;
    // The key's spelling and the blank before the equals sign stay. Everything after the sign is
    // replaced, including the blank in front of the old value.
    expected.replace(expected.find("Top = 5"), 7, "Top =7");
    EXPECT_EQ(after, expected);
}

TEST(ProfileDocument, NewKeyFollowsTheSectionsLastEntryInTheFilesLineEnds) {
    std::string after = Edited("[a]\r\nx=1\r\n\r\n; about b\r\n[b]\r\ny=2",
                               [](ProfileDocument& d) { d.SetValue("a", "z", "3"); });
    // The new entry goes directly after x=1, not at the end of the section's text, so the blank
    // line and the comment stay next to [b].
    EXPECT_EQ(after, "[a]\r\nx=1\r\nz=3\r\n\r\n; about b\r\n[b]\r\ny=2");

    // The last line has no line end, so it must get one before the new entry can follow; otherwise
    // the two would run together.
    after = Edited("[b]\r\ny=2", [](ProfileDocument& d) { d.SetValue("b", "w", "4"); });
    EXPECT_EQ(after, "[b]\r\ny=2\r\nw=4\r\n");
}

TEST(ProfileDocument, NewSectionIsAppendedAfterABlankLine) {
    EXPECT_EQ(Edited("[a]\nx=1", [](ProfileDocument& d) { d.SetValue("__WhoIs__", "count", "0"); }),
              "[a]\nx=1\n\n[__WhoIs__]\ncount=0\n");
    // Empty text needs no separating blank line, and with no line end to copy the new lines end in
    // a plain line feed.
    EXPECT_EQ(Edited("", [](ProfileDocument& d) { d.SetValue("s", "k", "v"); }), "[s]\nk=v\n");
}

TEST(ProfileDocument, ExistingHeaderAndKeyKeepTheirCase) {
    std::string after = Edited("[__Whois__]\nDefault=a\n", [](ProfileDocument& d) {
        d.SetValue("__WhoIs__", "default", "b");
        d.SetValue("__WHOIS__", "count", "1");
    });
    EXPECT_EQ(after, "[__Whois__]\nDefault=b\ncount=1\n");
}

TEST(ProfileDocument, DeleteSectionRemovesEveryCopyAndItsLinesOnly) {
    std::string after = Edited("[keep]\na=1\n[gone]\nb=2\n; inside\n[Gone]\nc=3\n[keep2]\nd=4\n",
                               [](ProfileDocument& d) { EXPECT_TRUE(d.DeleteSection("GONE")); });
    // Both [gone] and [Gone] match, and the comment inside the first copy goes with it.
    EXPECT_EQ(after, "[keep]\na=1\n[keep2]\nd=4\n");
}

TEST(ProfileDocument, FirstSectionAndFirstKeyWin) {
    // The entry above the first header belongs to no section and is passed over. [S] has the same
    // name as [s], so its key is hidden by the earlier copy.
    ProfileDocument doc = ProfileDocument::Parse("k=outside\n[s]\nk=first\nk=second\n[S]\nk=third\n");
    EXPECT_EQ(doc.Value("s", "K"), "first");
    EXPECT_FALSE(doc.Value("t", "k"));
}

TEST(ProfileDocument, ByteOrderMarkIsKeptAndTheFirstSectionFound) {
    // The three mark bytes stand directly before the bracket, so they must be set aside for the
    // header to be recognised, then written back in front.
    ProfileDocument doc = ProfileDocument::Parse("\xEF\xBB\xBF[a]\r\nx=1\r\n");
    EXPECT_EQ(doc.Value("a", "x").value_or("absent"), "1");
    doc.SetValue("a", "x", "2");
    EXPECT_EQ(doc.Serialize(), "\xEF\xBB\xBF[a]\r\nx=2\r\n");
    EXPECT_EQ(Edited("\xEF\xBB\xBF", [](ProfileDocument& d) { d.SetValue("b", "y", "3"); }),
              "\xEF\xBB\xBF[b]\ny=3\n");
}

TEST(ProfileDocument, UnchangedValueIsNoChange) {
    ProfileDocument doc = ProfileDocument::Parse("[s]\nk = v\n");
    // False means that nothing changed. The blanks around the equals sign are not part of the
    // value, so "k = v" already holds "v".
    EXPECT_FALSE(doc.SetValue("s", "k", "v"));
    EXPECT_FALSE(doc.DeleteKey("s", "missing"));
    EXPECT_FALSE(doc.DeleteSection("missing"));
}

}  // namespace
