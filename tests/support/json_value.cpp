/*
 * Parses JSON text into a tree of values by recursive descent. ParseJson makes a reader over the
 * text, takes one value and then insists that nothing but blanks follows. The parsing methods
 * share one position that moves forward only, and each picks its branch from the character found
 * there. Errors leave as exceptions carrying that position, so no partial tree is returned. The
 * index operators are for reading the finished tree and do not throw when an entry is absent.
 */
#include "tests/support/json_value.h"

#include <cstdlib>
#include <stdexcept>

namespace kestrovatest {

namespace {

// Shared result of failed lookups. Being static, it can be returned by reference, and a chain such
// as v["a"]["b"] goes on through it to another null.
const JsonValue kNull;

class Reader {
public:
    // Keeps a view and not a copy, so the text must outlive the reader. The values it returns own
    // their strings.
    explicit Reader(std::string_view text) : text_(text) {}

    // The first character decides the kind. What is no bracket, quote or literal falls through to
    // Number, which rejects it if no number character is there.
    JsonValue Value() {
        Blanks();
        if (pos_ >= text_.size()) Fail("unexpected end");
        char c = text_[pos_];
        if (c == '{') return Object();
        if (c == '[') return Array();
        if (c == '"') {
            JsonValue v;
            v.kind = JsonValue::Kind::String;
            v.text = String();
            return v;
        }
        if (Literal("true")) return Bool(true);
        if (Literal("false")) return Bool(false);
        if (Literal("null")) return JsonValue{};
        return Number();
    }

    void End() {
        Blanks();
        if (pos_ != text_.size()) Fail("trailing characters");
    }

private:
    [[noreturn]] void Fail(const char* what) {
        throw std::runtime_error(std::string("JSON: ") + what + " at " + std::to_string(pos_));
    }
    void Blanks() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\r' || text_[pos_] == '\t'))
            ++pos_;
    }
    void Expect(char c) {
        Blanks();
        if (pos_ >= text_.size() || text_[pos_] != c) Fail("unexpected character");
        ++pos_;
    }
    // Moves the position only on a match, so Value can try one word after another from the same
    // place.
    bool Literal(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }
    static JsonValue Bool(bool b) {
        JsonValue v;
        v.kind = JsonValue::Kind::Bool;
        v.boolean = b;
        return v;
    }
    JsonValue Number() {
        std::size_t start = pos_;
        // Takes the longest run of characters that can occur in a number and leaves the conversion
        // to strtod, which needs the terminated copy made below.
        while (pos_ < text_.size() &&
               (std::string_view("+-0123456789.eE").find(text_[pos_]) != std::string_view::npos))
            ++pos_;
        if (start == pos_) Fail("bad value");
        JsonValue v;
        v.kind = JsonValue::Kind::Number;
        v.number = std::strtod(std::string(text_.substr(start, pos_ - start)).c_str(), nullptr);
        return v;
    }
    // Writes the lead byte with the top bits, then six bits per following byte: 0xFC becomes 0xC3
    // (0xC0 | 3) and 0xBC (0x80 | 0x3C).
    void AppendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    std::string String() {
        Expect('"');
        std::string out;
        while (true) {
            if (pos_ >= text_.size()) Fail("unterminated string");
            char c = text_[pos_++];
            if (c == '"') return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) Fail("bad escape");
            char e = text_[pos_++];
            switch (e) {
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'u': {
                    if (pos_ + 4 > text_.size()) Fail("bad escape");
                    unsigned code = static_cast<unsigned>(
                        std::strtoul(std::string(text_.substr(pos_, 4)).c_str(), nullptr, 16));
                    pos_ += 4;
                    // A character past the first plane comes as a surrogate pair.
                    if (code >= 0xD800 && code <= 0xDBFF && text_.substr(pos_, 2) == "\\u" &&
                        pos_ + 6 <= text_.size()) {
                        unsigned low = static_cast<unsigned>(
                            std::strtoul(std::string(text_.substr(pos_ + 2, 4)).c_str(), nullptr, 16));
                        if (low >= 0xDC00 && low <= 0xDFFF) {
                            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) +
                            // 0x200 = 0x1F600. The six characters skipped next are the second
                            // escape.
                            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                            pos_ += 6;
                        }
                    }
                    AppendUtf8(out, code);
                    break;
                }
                // Covers the quote, the backslash and the slash, which stand for themselves.
                default: out += e; break;
            }
        }
    }
    JsonValue Array() {
        Expect('[');
        JsonValue v;
        v.kind = JsonValue::Kind::Array;
        Blanks();
        // The empty array is handled ahead of the loop, because the loop demands a value first.
        // For the same reason "[1,]" fails: after the comma, Value finds the bracket.
        if (pos_ < text_.size() && text_[pos_] == ']') {
            ++pos_;
            return v;
        }
        while (true) {
            v.items.push_back(Value());
            Blanks();
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            Expect(']');
            return v;
        }
    }
    JsonValue Object() {
        Expect('{');
        JsonValue v;
        v.kind = JsonValue::Kind::Object;
        Blanks();
        if (pos_ < text_.size() && text_[pos_] == '}') {
            ++pos_;
            return v;
        }
        while (true) {
            Blanks();
            std::string key = String();
            Expect(':');
            // A repeated key keeps its last value. The members are held in key order, not in the
            // order of the text.
            v.members[key] = Value();
            Blanks();
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            Expect('}');
            return v;
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

const JsonValue& JsonValue::operator[](const std::string& key) const {
    auto it = members.find(key);
    return it == members.end() ? kNull : it->second;
}

// Negative and too large indexes give the null value, as does indexing something that is not an
// array, since its items are empty.
const JsonValue& JsonValue::operator[](int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < items.size()
               ? items[static_cast<std::size_t>(index)]
               : kNull;
}

JsonValue ParseJson(std::string_view text) {
    Reader reader(text);
    JsonValue v = reader.Value();
    // Without this check "1 2" would pass as 1.
    reader.End();
    return v;
}

}  // namespace kestrovatest
