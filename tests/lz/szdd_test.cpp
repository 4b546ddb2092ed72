// The SZDD expander on memory buffers, checked against hand-decoded streams and libmspack.
#include "platform/lz/szdd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/lzexpand.h"
#include "tests/lz/mspack_reference.h"

namespace {
using Bytes = std::vector<std::uint8_t>;

// One token of a stream. `from` is an absolute position in the 4096-byte ring (0 to 4095), not a
// distance back, and `length` runs from 3 to 18, the range four bits can hold once 3 is taken off.
struct Item {
    int literal;  // -1 for a match
    int from = 0;
    int length = 0;
};
Item Lit(char c) {
    // Without the cast a char above 0x7F could turn negative where char is signed, and Stream
    // would then encode it as a match.
    return {static_cast<std::uint8_t>(c)};
}
Item Match(int from, int length) {
    return {-1, from, length};
}

// Builds the 14 header bytes: eight of magic, the mode, a zero, and the expanded length with its
// low byte first. A length of 300000 (0x493E0) becomes E0 93 04 00.
Bytes Header(std::uint32_t length, char mode = 'A') {
    Bytes b = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33, static_cast<std::uint8_t>(mode), 0};
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    return b;
}

// Encodes items in groups of eight under a flag byte (bit set: literal).
Bytes Stream(const std::vector<Item>& items, std::uint32_t statedLength) {
    Bytes out = Header(statedLength);
    for (std::size_t g = 0; g < items.size(); g += 8) {
        // An index is kept instead of a pointer, because the pushes below may move the vector's
        // storage before the flag byte is complete.
        std::size_t flagAt = out.size();
        out.push_back(0);
        // The last group may hold fewer than eight items; its unused flag bits stay 0 and no bytes
        // follow for them.
        for (std::size_t k = 0; k < 8 && g + k < items.size(); ++k) {
            const Item& it = items[g + k];
            if (it.literal >= 0) {
                out[flagAt] |= static_cast<std::uint8_t>(1 << k);
                out.push_back(static_cast<std::uint8_t>(it.literal));
            } else {
                out.push_back(static_cast<std::uint8_t>(it.from & 0xFF));
                // The second byte carries the top four bits of the position and the length less 3.
                // Match(4094, 4) has position 0xFFE, so it is written as FE F1.
                out.push_back(static_cast<std::uint8_t>(((it.from >> 4) & 0xF0) | (it.length - 3)));
            }
        }
    }
    return out;
}

Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Returns the expander's own result, a byte count or an LZERROR code. `out` is replaced by
// whatever reached the sink, also after a failure.
long Expand(const Bytes& in, Bytes* out) {
    platform::MemorySource source(in.data(), in.size());
    platform::MemorySink sink;
    long result = platform::lz::ExpandOrCopy(source, sink);
    *out = sink.bytes;
    return result;
}

std::vector<Item> Literals(const std::string& s) {
    std::vector<Item> items;
    for (char c : s) items.push_back(Lit(c));
    return items;
}

std::vector<Item> Join(std::vector<Item> a, const std::vector<Item>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
}  // namespace

struct HandMadeCase {
    const char* what;
    std::vector<Item> items;
    std::string expected;
};

// The ring starts out blank and the first byte goes to 4080. After "AB", Match(4078, 6) reads two
// blanks, then A and B, then the two blanks it has just written itself. Seventeen literals fill
// 4080 to 4095 and then 0, so Match(4094, 4) reads o, p, q and, at 1, the o it wrote first.
// Match(4080, 18) after one z keeps reading the byte written just before.
TEST(SzddExpand, HandMadeStreamsDecodeAsTheRingDictatesAndAgreeWithLibmspack) {
    std::vector<HandMadeCase> cases = {
        {"a match before the stream start reads the blank fill", {Match(4070, 5), Lit('x')}, "     x"},
        {"a match running from the fill into the first bytes",
         {Lit('A'), Lit('B'), Match(4078, 6)},
         "AB  AB  "},
        {"the write position wraps and a match reads across the wrap, overlapping itself",
         Join(Literals("abcdefghijklmnopq"), {Match(4094, 4)}), "abcdefghijklmnopqopqo"},
        {"the longest match repeats a single byte", {Lit('z'), Match(4080, 18)}, std::string(19, 'z')},
        {"a group that ends early at the end of the stream", Literals("abc"), "abc"},
    };
    for (const HandMadeCase& c : cases) {
        Bytes stream = Stream(c.items, static_cast<std::uint32_t>(c.expected.size()));
        Bytes ours, theirs;
        EXPECT_EQ(Expand(stream, &ours), static_cast<long>(c.expected.size())) << c.what;
        EXPECT_EQ(ours, Text(c.expected)) << c.what;
        EXPECT_TRUE(MspackExpand(stream, &theirs)) << c.what;
        EXPECT_EQ(ours, theirs) << c.what;
    }
}

TEST(SzddExpand, LongStreamWrapsTheWindowManyTimesAndCrossesBufferBoundaries) {
    // 300,000 bytes: literal runs and matches reaching back across the whole window.
    std::vector<Item> items;
    std::string expected;
    // A plain model of the decoder's ring, with the same blank fill and starting position. The
    // expected text comes from this model and not from the expander under test.
    std::string window(4096, ' ');
    std::size_t pos = 4080;
    std::uint32_t seed = 7;
    while (expected.size() < 300000) {
        seed = seed * 1103515245 + 12345;
        // The token's kind, position and length come from different bits of the same seed; about
        // one token in three is a literal.
        if ((seed >> 16) % 3 == 0) {
            char c = static_cast<char>('a' + (seed >> 20) % 26);
            items.push_back(Lit(c));
            window[pos] = c;
            expected += c;
            pos = (pos + 1) & 4095;
        } else {
            // Any ring position will do, even one not written yet, since the model holds blanks
            // there as well.
            int from = static_cast<int>((seed >> 8) & 4095);
            int length = 3 + static_cast<int>((seed >> 4) % 16);
            items.push_back(Match(from, length));
            // The copy goes byte by byte, because a match may read what it has just written.
            // Copying it as one block would give other bytes whenever the source overlaps the
            // write position.
            for (int k = 0; k < length; ++k) {
                char c = window[(from + k) & 4095];
                window[pos] = c;
                expected += c;
                pos = (pos + 1) & 4095;
            }
        }
    }
    // The last match can carry the text up to 17 bytes past 300,000, so the stated length is taken
    // from the text itself.
    Bytes stream = Stream(items, static_cast<std::uint32_t>(expected.size()));
    Bytes ours, theirs;
    EXPECT_EQ(Expand(stream, &ours), static_cast<long>(expected.size()));
    EXPECT_TRUE(ours == Text(expected));
    ASSERT_TRUE(MspackExpand(stream, &theirs));
    EXPECT_TRUE(ours == theirs);
}

TEST(SzddExpand, TruncatedOrOverlongStreamsFail) {
    // Thirteen items make two groups: 14 header bytes, a flag with eight literals, then a flag
    // with four literals and a two-byte match, 30 bytes in all. The match repeats the twelve
    // literals, hence 24 bytes of output.
    Bytes whole = Stream(Join(Literals("hello, world"), {Match(4080, 12)}), 24);
    Bytes ignored;
    ASSERT_EQ(Expand(whole, &ignored), 24);

    // Twenty bytes are the header, one flag byte and "hello"; the flag still promises three more
    // literals.
    Bytes cutInLiterals(whole.begin(), whole.begin() + 20);
    EXPECT_EQ(Expand(cutInLiterals, &ignored), LZERROR_READ);
    // Drops the match's second byte, leaving a position without its length.
    Bytes cutInsideMatch(whole.begin(), whole.end() - 1);
    EXPECT_EQ(Expand(cutInsideMatch, &ignored), LZERROR_READ);
    Bytes onlyHeader(whole.begin(), whole.begin() + 14);
    EXPECT_EQ(Expand(onlyHeader, &ignored), LZERROR_READ);

    // The header states 3, yet three more literals follow once those are out.
    Bytes statedTooShort = Stream(Literals("abcdef"), 3);
    EXPECT_EQ(Expand(statedTooShort, &ignored), LZERROR_READ);
}

// Output that runs past the stated length fails before any of the excess reaches the sink, also
// when it runs 4 GiB past, where its count's low 32 bits equal the stated length.
TEST(SzddExpand, OutputPastTheStatedLengthFailsBeforeItIsWritten) {
    // Matches only, eighteen bytes each: the stream is made as it is read, the output counted.
    class Matches final : public platform::ByteSource {
    public:
        // A group is eight matches of 18 bytes, 144 bytes of output. The cast keeps only the low
        // 32 bits of the total, which is all the header field can hold.
        explicit Matches(std::uint64_t groups)
            : header_(Header(static_cast<std::uint32_t>(groups * 144))), groups_(groups) {}
        // at_ and sent_ carry over from call to call, so a read may end anywhere, even inside a
        // group, and the next one goes on from there. Once everything is sent it returns 0.
        long Read(std::uint8_t* buffer, std::size_t capacity) override {
            std::size_t n = 0;
            while (n < capacity && at_ < header_.size()) buffer[n++] = header_[at_++];
            // The zero flag byte announces eight matches, and each pair 00 0F means position 0 and
            // length 15 + 3.
            constexpr std::uint8_t group[17] = {0, 0,    0x0F, 0,    0x0F, 0,    0x0F, 0,   0x0F,
                                                0, 0x0F, 0,    0x0F, 0,    0x0F, 0,    0x0F};
            for (; n < capacity && sent_ < groups_ * sizeof group; ++sent_)
                buffer[n++] = group[sent_ % sizeof group];
            return static_cast<long>(n);
        }
        bool SeekTo(LONG, int) override { return false; }
        bool AtEnd() override { return sent_ == groups_ * 17; }

    private:
        Bytes header_;
        std::size_t at_ = 0;
        std::uint64_t groups_;
        std::uint64_t sent_ = 0;
    };
    // Counts the bytes and drops them, so that an expander that ran on would not fill memory with
    // 4 GiB.
    struct Counter final : platform::ByteSink {
        bool Write(const std::uint8_t*, std::size_t count) override {
            bytes += count;
            return true;
        }
        std::uint64_t bytes = 0;
    };
    // 2^32 + 32 bytes of output, stated as 32.
    Matches source((std::uint64_t{1} << 32) / 144 + 1);
    Counter sink;
    EXPECT_EQ(platform::lz::ExpandOrCopy(source, sink), LZERROR_READ);
    // Two matches already make 36 bytes. How much of the first 32 is written before the failure is
    // left open.
    EXPECT_LE(sink.bytes, 32u);
}

TEST(SzddExpand, OtherDataIsCopiedUnchanged) {
    // Its first nine bytes, used below, are the full magic and the mode letter: even those count
    // as plain data while the length is absent.
    Bytes header = Header(5);
    std::vector<Bytes> plain = {
        {},
        Text("[Setup]\r\nProduct=Kestrova\r\n"),
        Text("SZDD but not the rest of the magic"),
        Bytes(header.begin(), header.begin() + 9),  // a header cut before its length
    };
    Bytes big(200000);
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 31);
    plain.push_back(big);
    // The empty input belongs here too: it gives a count of 0 and an empty output, not an error.
    for (const Bytes& in : plain) {
        Bytes out;
        EXPECT_EQ(Expand(in, &out), static_cast<long>(in.size()));
        EXPECT_TRUE(out == in);
    }
}

TEST(SzddExpand, ModeOtherThanAIsAnUnknownAlgorithm) {
    Bytes stream = Header(3, 'B');
    // The body is well formed, three literals under a flag byte, so only the mode letter can cause
    // the error. With the magic and a full header present, the data is refused instead of copied.
    stream.insert(stream.end(), {0xFF, 'a', 'b', 'c'});
    Bytes out;
    EXPECT_EQ(Expand(stream, &out), LZERROR_UNKNOWNALG);
}

TEST(SzddExpand, SourceAndSinkFailuresAreReported) {
    struct FailingSource : platform::ByteSource {
        // A negative count means failure, unlike the 0 that marks the end, so it may not pass for
        // an empty file to copy.
        long Read(std::uint8_t*, std::size_t) override { return -1; }
        bool SeekTo(LONG, int) override { return false; }
        bool AtEnd() override { return false; }
    } failingSource;
    struct FailingSink : platform::ByteSink {
        bool Write(const std::uint8_t*, std::size_t) override { return false; }
    } failingSink;
    platform::MemorySink sink;
    EXPECT_EQ(platform::lz::ExpandOrCopy(failingSource, sink), LZERROR_READ);

    Bytes stream = Stream(Literals("abc"), 3);
    // The stream itself is sound, which leaves the sink as the only cause of failure.
    platform::MemorySource source(stream.data(), stream.size());
    EXPECT_EQ(platform::lz::ExpandOrCopy(source, failingSink), LZERROR_WRITE);
}
