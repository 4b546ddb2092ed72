// A profile (INI) file held as its lines, so that an edit changes only the lines it must and
// every other byte of the file (comments, blank lines, unknown sections, key order, line
// ends) is written back as it was read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::profile {

class ProfileDocument {
public:
    static ProfileDocument Parse(std::string_view bytes);
    std::string Serialize() const;

    // Section and key names match without regard to case; the first match wins.
    std::optional<std::string_view> Value(std::string_view section, std::string_view key) const;
    std::vector<std::string_view> KeyNames(std::string_view section) const;

    // Each returns true when the document changed. Names are written as given only when they
    // are new; an existing header or key keeps the form that stands in the file.
    bool SetValue(std::string_view section, std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view section, std::string_view key);
    bool DeleteSection(std::string_view section);

private:
    struct Line {
        std::string text;    // without its line end
        std::string ending;  // "\n", "\r\n", or "" for a last line without one
    };
    enum class Kind { Header, Entry, Other };
    struct Parsed {
        Kind kind = Kind::Other;
        std::string_view name;   // section of a header, key of an entry (trimmed)
        std::string_view value;  // value of an entry (trimmed)
        std::size_t keyEnd = 0;  // entry: offset of the '=' in the line's text
    };
    // A section runs from its header up to the next header.
    struct SectionSpan {
        std::size_t header;
        std::size_t end;
    };

    static Parsed ParseLine(std::string_view text);
    std::optional<SectionSpan> FindSection(std::string_view section) const;
    std::optional<std::size_t> FindEntry(const SectionSpan& span, std::string_view key) const;
    std::string LineEnding() const;
    void EndLastLine();

    std::string byteOrderMark_;
    std::vector<Line> lines_;
};

}  // namespace platform::profile
