#include "platform/lz/szdd.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/little_endian.h"
#include "platform/lzexpand.h"

namespace platform::lz {

namespace {
constexpr std::uint8_t kMagic[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr std::size_t kHeaderSize = 14;
constexpr std::size_t kWindowSize = 4096;
constexpr std::size_t kWindowMask = kWindowSize - 1;
constexpr std::size_t kWindowStart = kWindowSize - 16;
// Large buffers: a 64 MiB member takes a hundred reads and writes, not thousands.
constexpr std::size_t kInputSize = 1 << 20;
constexpr std::size_t kOutputSize = 1 << 20;
// One flag byte governs eight items of at most two input bytes and 18 output bytes each.
constexpr std::size_t kGroupInput = 1 + 8 * 2;
constexpr std::size_t kMaxMatch = 18;
constexpr std::size_t kGroupOutput = 8 * kMaxMatch;

// The expander's buffers, made once for each thread that expands: a package of thousands of
// small members then costs no allocation, and no fresh pages, per member. They begin a page, as
// the files' pages do (a copy between offsets that differ within a page is slow on some processors).
struct Buffers {
    static constexpr std::size_t kOutputCapacity = kWindowSize + kOutputSize + kMaxMatch;
    std::uint8_t* in = nullptr;
    std::uint8_t* out = nullptr;
    Buffers()
        : in(static_cast<std::uint8_t*>(::operator new[](kInputSize, std::align_val_t{4096}, std::nothrow))),
          out(static_cast<std::uint8_t*>(
              ::operator new[](kOutputCapacity, std::align_val_t{4096}, std::nothrow))) {}
    ~Buffers() {
        ::operator delete[](in, std::align_val_t{4096});
        ::operator delete[](out, std::align_val_t{4096});
    }
    Buffers(const Buffers&) = delete;
    Buffers& operator=(const Buffers&) = delete;
};

Buffers& ThreadBuffers() {
    thread_local Buffers buffers;
    return buffers;
}

class Expander {
public:
    Expander(ByteSource& source, ByteSink& sink) : source_(source), sink_(sink) {}
    long Run();

private:
    bool Fill(std::size_t wanted);
    long CopyRest();
    long Expand(std::uint32_t expectedLength);
    bool Flush(const std::uint8_t* bytes, std::size_t count);

    ByteSource& source_;
    ByteSink& sink_;
    std::uint8_t* in_ = nullptr;
    std::uint8_t* out_ = nullptr;
    std::size_t inPos_ = 0;
    std::size_t inEnd_ = 0;
    long written_ = 0;
    bool atEnd_ = false;
    bool readFailed_ = false;
    bool writeFailed_ = false;
};

// Reads until at least `wanted` unread bytes are buffered or the source ends.
bool Expander::Fill(std::size_t wanted) {
    if (inPos_ > 0) {
        std::memmove(in_, in_ + inPos_, inEnd_ - inPos_);
        inEnd_ -= inPos_;
        inPos_ = 0;
    }
    while (!atEnd_ && inEnd_ < wanted) {
        long n = source_.Read(in_ + inEnd_, kInputSize - inEnd_);
        if (n < 0) {
            readFailed_ = true;
            return false;
        }
        if (n == 0) atEnd_ = true;
        inEnd_ += static_cast<std::size_t>(n);
    }
    return true;
}

bool Expander::Flush(const std::uint8_t* bytes, std::size_t count) {
    if (count > 0 && !sink_.Write(bytes, count)) {
        writeFailed_ = true;
        return false;
    }
    written_ += static_cast<long>(count);
    return true;
}

long Expander::CopyRest() {
    for (;;) {
        if (inPos_ < inEnd_ && !sink_.Write(in_ + inPos_, inEnd_ - inPos_)) return LZERROR_WRITE;
        written_ += static_cast<long>(inEnd_ - inPos_);
        inPos_ = inEnd_ = 0;
        if (atEnd_) return written_;
        if (!Fill(1)) return LZERROR_READ;
        if (inEnd_ == 0) return written_;
    }
}

// The output buffer begins with the last kWindowSize bytes written (at first the ring's fill):
// a match is then a copy from a fixed distance back, which is what the ring's reads amount to.
long Expander::Expand(std::uint32_t expectedLength) {
    std::uint8_t* in = in_;
    std::uint8_t* out = out_;
    std::memset(out, ' ', kWindowSize);
    std::size_t o = kWindowSize;
    std::size_t pos = kWindowStart;  // the ring position of out[o]

    for (;;) {
        if (inEnd_ - inPos_ < kGroupInput && !atEnd_ && !Fill(kGroupInput)) return LZERROR_READ;
        if (inPos_ == inEnd_) break;
        std::size_t i = inPos_;
        const std::size_t end = inEnd_;
        unsigned flags = in[i++];
        bool truncated = false;
        for (int bit = 0; bit < 8; ++bit, flags >>= 1) {
            if (flags & 1) {
                if (i == end) break;
                out[o++] = in[i++];
                pos = (pos + 1) & kWindowMask;
            } else {
                if (end - i < 2) {
                    truncated = i != end;
                    i = end;
                    break;
                }
                std::size_t from = in[i] | (static_cast<std::size_t>(in[i + 1] & 0xF0) << 4);
                std::size_t length = (in[i + 1] & 0x0F) + 3;
                i += 2;
                // A match that starts at the write position reads what was written a whole ring ago.
                std::size_t distance = (pos - from) & kWindowMask;
                if (distance == 0) distance = kWindowSize;
                const std::uint8_t* source = out + o - distance;
                if (distance >= kMaxMatch) {
                    // Past the match's end the copy writes bytes that the next items overwrite.
                    std::memcpy(out + o, source, kMaxMatch);
                } else {
                    // Byte by byte: the match overlaps the bytes it is producing.
                    for (std::size_t k = 0; k < length; ++k) out[o + k] = source[k];
                }
                o += length;
                pos = (pos + length) & kWindowMask;
            }
        }
        inPos_ = i;
        if (truncated) return LZERROR_READ;
        // Output past the stated length is an error as soon as it shows, before it reaches the sink.
        if (written_ + static_cast<long>(o - kWindowSize) > static_cast<long>(expectedLength))
            return LZERROR_READ;
        if (o > kWindowSize + kOutputSize - kGroupOutput) {
            if (!Flush(out + kWindowSize, o - kWindowSize)) return LZERROR_WRITE;
            std::memmove(out, out + o - kWindowSize, kWindowSize);
            o = kWindowSize;
        }
    }
    if (!Flush(out + kWindowSize, o - kWindowSize)) return LZERROR_WRITE;
    if (written_ != static_cast<long>(expectedLength)) return LZERROR_READ;
    return written_;
}

long Expander::Run() {
    Buffers& buffers = ThreadBuffers();
    in_ = buffers.in;
    out_ = buffers.out;
    if (!in_ || !out_) return LZERROR_GLOBALLOC;
    if (!Fill(kHeaderSize)) return LZERROR_READ;
    if (inEnd_ < kHeaderSize || std::memcmp(in_, kMagic, sizeof kMagic) != 0) return CopyRest();
    const std::uint8_t* header = in_;
    if (header[8] != 'A') return LZERROR_UNKNOWNALG;
    std::uint32_t expectedLength = ReadLe32(header + 10);
    inPos_ = kHeaderSize;
    return Expand(expectedLength);
}
}  // namespace

long ExpandOrCopy(ByteSource& source, ByteSink& sink) {
    return Expander(source, sink).Run();
}

}  // namespace platform::lz
