/*
 * Turns the bytes of an INI file into a list of lines and back, and answers lookups and edits on
 * that list. No index of sections or keys is kept: each call classifies the raw text again through
 * ParseLine, so an edit has only the lines to keep right. Lookups first find the section's span,
 * then the entry inside it. Line indexes, spans and the views handed out hold only until the next
 * edit of the document.
 */
#include "platform/profile/profile_document.h"

#include <algorithm>

namespace platform::profile {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Folds ASCII letters only, whatever the locale; other bytes, such as those of accented letters,
// must match exactly.
char FoldCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

}  // namespace

ProfileDocument ProfileDocument::Parse(std::string_view bytes) {
    ProfileDocument doc;
    // An editor's UTF-8 byte-order mark is kept for the write-back, apart from the first line,
    // so that it does not hide the first section's header.
    constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    if (bytes.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) {
        doc.byteOrderMark_ = BYTE_ORDER_MARK;
        bytes.remove_prefix(BYTE_ORDER_MARK.size());
    }
    while (!bytes.empty()) {
        std::size_t lf = bytes.find('\n');
        if (lf == std::string_view::npos) {
            // The empty ending records that the file stopped without a line feed, so that
            // Serialize adds none.
            doc.lines_.push_back({std::string(bytes), ""});
            break;
        }
        std::string_view text = bytes.substr(0, lf);
        bool crlf = !text.empty() && text.back() == '\r';
        if (crlf) text.remove_suffix(1);
        doc.lines_.push_back({std::string(text), crlf ? "\r\n" : "\n"});
        bytes.remove_prefix(lf + 1);
    }
    return doc;
}

std::string ProfileDocument::Serialize() const {
    std::string out = byteOrderMark_;
    for (const Line& line : lines_) {
        out += line.text;
        out += line.ending;
    }
    return out;
}

// The name and value are views into the caller's text, which must outlive the result. A header's
// name stops at the first ']' or, without one, runs to the end of the line: "[ Main ] x" and
// "[Main" both give "Main".
ProfileDocument::Parsed ProfileDocument::ParseLine(std::string_view text) {
    Parsed parsed;
    std::string_view body = Trim(text);
    if (body.empty() || body.front() == ';') return parsed;
    if (body.front() == '[') {
        std::string_view name = body.substr(1);
        name = name.substr(0, name.find(']'));
        parsed.kind = Kind::Header;
        parsed.name = Trim(name);
        return parsed;
    }
    // Searched in the untrimmed text, because SetValue cuts the stored line at this offset: in "
    // Key = 5" the '=' stands at 6, while in the trimmed body it would be at 4.
    std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return parsed;
    parsed.kind = Kind::Entry;
    parsed.name = Trim(text.substr(0, equals));
    parsed.value = Trim(text.substr(equals + 1));
    parsed.keyEnd = equals;
    return parsed;
}

// The end is exclusive. With "[A]", "x=1", "[B]" as the lines, the span of A is 0 to 2. A second
// section of the same name further down is not looked at.
std::optional<ProfileDocument::SectionSpan> ProfileDocument::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        Parsed parsed = ParseLine(lines_[i].text);
        if (parsed.kind != Kind::Header || !SameName(parsed.name, section)) continue;
        std::size_t end = i + 1;
        while (end < lines_.size() && ParseLine(lines_[end].text).kind != Kind::Header) ++end;
        return SectionSpan{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> ProfileDocument::FindEntry(const SectionSpan& span, std::string_view key) const {
    for (std::size_t i = span.header + 1; i < span.end; ++i) {
        Parsed parsed = ParseLine(lines_[i].text);
        if (parsed.kind == Kind::Entry && SameName(parsed.name, key)) return i;
    }
    return std::nullopt;
}

// A key with nothing after its '=' yields an empty view, not null, so callers can tell it from an
// absent key.
std::optional<std::string_view> ProfileDocument::Value(std::string_view section, std::string_view key) const {
    std::optional<SectionSpan> span = FindSection(section);
    if (!span) return std::nullopt;
    std::optional<std::size_t> entry = FindEntry(*span, key);
    if (!entry) return std::nullopt;
    return ParseLine(lines_[*entry].text).value;
}

std::vector<std::string_view> ProfileDocument::KeyNames(std::string_view section) const {
    std::vector<std::string_view> names;
    std::optional<SectionSpan> span = FindSection(section);
    if (!span) return names;
    for (std::size_t i = span->header + 1; i < span->end; ++i) {
        Parsed parsed = ParseLine(lines_[i].text);
        if (parsed.kind == Kind::Entry) names.push_back(parsed.name);
    }
    return names;
}

// New lines follow the file's own line ends; a new file gets the platform's.
std::string ProfileDocument::LineEnding() const {
    for (const Line& line : lines_) {
        if (!line.ending.empty()) return line.ending;
    }
    return "\n";
}

// Must run before a line is added at the end of the file: otherwise "a=1" and a new "b=2" would be
// written as "a=1b=2".
void ProfileDocument::EndLastLine() {
    if (lines_.empty() || !lines_.back().ending.empty()) return;
    // A last line that ends in a bare CR keeps it: an LF alone would turn it into a CR LF end.
    Line& last = lines_.back();
    last.ending = !last.text.empty() && last.text.back() == '\r' ? "\r\n" : LineEnding();
}

bool ProfileDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    std::optional<SectionSpan> span = FindSection(section);
    std::string ending = LineEnding();
    if (!span) {
        EndLastLine();
        // One blank line sets the new section apart, unless the file is empty or already ends in a
        // blank line.
        if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back({"", ending});
        lines_.push_back({"[" + std::string(section) + "]", ending});
        lines_.push_back({std::string(key) + "=" + std::string(value), ending});
        return true;
    }
    if (std::optional<std::size_t> entry = FindEntry(*span, key)) {
        Line& line = lines_[*entry];
        Parsed parsed = ParseLine(line.text);
        // Compared after trimming, so "Key = 5" set to "5" counts as unchanged and keeps its
        // spacing.
        if (parsed.value == value) return false;
        // Everything up to and including the '=' stays: "  Key = 5" set to "9" becomes "  Key =9".
        line.text = line.text.substr(0, parsed.keyEnd + 1) + std::string(value);
        return true;
    }
    // After the section's last entry, so that comments and blank lines that lead into the next
    // section stay with it.
    std::size_t insertAt = span->header + 1;
    // With "[A]", "x=1", "", "; about B", "[B]" the new line goes in at index 2, right after
    // "x=1". A section without entries takes it directly below its header.
    for (std::size_t i = span->header + 1; i < span->end; ++i) {
        if (ParseLine(lines_[i].text).kind == Kind::Entry) insertAt = i + 1;
    }
    if (insertAt == lines_.size()) EndLastLine();
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt),
                  Line{std::string(key) + "=" + std::string(value), ending});
    return true;
}

bool ProfileDocument::DeleteKey(std::string_view section, std::string_view key) {
    std::optional<SectionSpan> span = FindSection(section);
    if (!span) return false;
    std::optional<std::size_t> entry = FindEntry(*span, key);
    if (!entry) return false;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*entry));
    return true;
}

// Every section of that name goes, so that a duplicate further down cannot take its place.
bool ProfileDocument::DeleteSection(std::string_view section) {
    bool changed = false;
    // Erasing shifts the lines that follow, so each round searches again from the top. It removes
    // at least the header it found, which is why the loop ends.
    while (std::optional<SectionSpan> span = FindSection(section)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(span->header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(span->end));
        changed = true;
    }
    return changed;
}

}  // namespace platform::profile
