#include "platform/byte_stream.h"

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "platform/files.h"

namespace platform {
namespace {

constexpr std::size_t kMoveChunk = 1 << 20;

// One copy_file_range from the files' positions on; 0 at the source's end or where the kernel
// cannot copy between these two files.
long MoveInKernel(HFILE from, HFILE to, std::size_t count) {
    for (;;) {
        ssize_t n = copy_file_range(from, nullptr, to, nullptr, count, 0);
        if (n < 0 && errno == EINTR) continue;
        return n < 0 ? 0 : static_cast<long>(n);
    }
}

// Buffers for the program's life: thousands of small moves cost no allocation each. They begin a
// page, as the file's pages do: a copy between the two at different offsets within a page runs at
// a fraction of the speed on some processors. And they lie in huge pages where the system lends
// them (transparent huge pages, asked for with madvise): the kernel's copies into and out of them
// then miss the TLB a fraction as often, and a move of 1 GiB on a busy machine took 0.5 to 0.9 s
// instead of 2 to 2.6 s. A hashed move takes them in turn.
constexpr int kRingSize = 4;
std::uint8_t* MoveBuffer(int which) {
    static std::uint8_t* const buffers = [] {
        constexpr std::size_t kHugePage = 2 << 20;
        constexpr std::size_t kSize = kRingSize * kMoveChunk;
        void* mapped =
            mmap(nullptr, kSize + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) {
            // Out of address space already: the ordinary pages of the program's own data.
            alignas(4096) static std::uint8_t fallback[kSize];
            return fallback;
        }
        auto start = reinterpret_cast<std::uintptr_t>(mapped);
        auto aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
        madvise(reinterpret_cast<void*>(aligned), kSize, MADV_HUGEPAGE);
        return reinterpret_cast<std::uint8_t*>(aligned);
    }();
    return buffers + static_cast<std::size_t>(which) * kMoveChunk;
}

// Hashes, on a thread of its own and in order, the chunks this thread hands it in the ring of
// buffers. A few chunks can wait their turn, so that neither side stalls on the other's
// moment-to-moment pace (a busy machine wakes a thread late).
class ChunkHasher {
public:
    explicit ChunkHasher(Hasher& digest) : digest_(digest) {
        started_ = pthread_create(&thread_, nullptr, &ChunkHasher::Run, this) == 0;
    }
    ~ChunkHasher() {
        if (!started_) return;
        {
            std::lock_guard lock(mutex_);
            ended_ = true;
        }
        handed_.notify_one();
        pthread_join(thread_, nullptr);
    }
    ChunkHasher(const ChunkHasher&) = delete;
    ChunkHasher& operator=(const ChunkHasher&) = delete;

    // The buffer to read the next chunk into, once the helper is done with what it held.
    std::uint8_t* NextBuffer() {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [this] { return handed_count_ - hashed_ < kRingSize; });
        return MoveBuffer(static_cast<int>(handed_count_ % kRingSize));
    }
    // Hands the chunk read into NextBuffer(): hashed by the helper, or here when none started.
    void Hand(std::size_t size) {
        if (!started_) {
            digest_.Update(MoveBuffer(static_cast<int>(handed_count_ % kRingSize)), size);
            ++handed_count_, ++hashed_;
            return;
        }
        {
            std::lock_guard lock(mutex_);
            sizes_[handed_count_ % kRingSize] = size;
            ++handed_count_;
        }
        handed_.notify_one();
    }

private:
    static void* Run(void* self) {
        // Signals stay with the program's own thread, whose copy they stop.
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, nullptr);
        static_cast<ChunkHasher*>(self)->Serve();
        return nullptr;
    }
    void Serve() {
        std::unique_lock lock(mutex_);
        for (;;) {
            handed_.wait(lock, [this] { return hashed_ < handed_count_ || ended_; });
            if (hashed_ == handed_count_) return;
            std::size_t slot = hashed_ % kRingSize;
            lock.unlock();
            digest_.Update(MoveBuffer(static_cast<int>(slot)), sizes_[slot]);
            lock.lock();
            ++hashed_;
            freed_.notify_one();
        }
    }

    Hasher& digest_;
    std::mutex mutex_;
    std::condition_variable handed_;
    std::condition_variable freed_;
    std::size_t sizes_[kRingSize] = {};
    std::size_t handed_count_ = 0;
    std::size_t hashed_ = 0;
    bool ended_ = false;
    bool started_ = false;
    pthread_t thread_{};
};

// While the helper hashes, this thread writes the same chunk and reads the next ones, so a long
// move takes about as long as the longer of the hashing and the copying. A move of one chunk has
// nothing to overlap and is hashed here.
long MoveAndHash(ByteSource& source, ByteSink& sink, long count, Hasher& digest) {
    long moved = 0;
    if (count <= static_cast<long>(kMoveChunk)) {
        std::uint8_t* buffer = MoveBuffer(0);
        while (moved < count && !source.AtEnd()) {
            long n = source.Read(buffer, static_cast<std::size_t>(count - moved));
            if (n <= 0) break;
            digest.Update(buffer, static_cast<std::size_t>(n));
            sink.Write(buffer, static_cast<std::size_t>(n));
            moved += n;
        }
        return moved;
    }
    ChunkHasher helper(digest);
    while (moved < count && !source.AtEnd()) {
        std::uint8_t* buffer = helper.NextBuffer();
        long n = source.Read(buffer, std::min(static_cast<std::size_t>(count - moved), kMoveChunk));
        if (n <= 0) break;
        helper.Hand(static_cast<std::size_t>(n));
        sink.Write(buffer, static_cast<std::size_t>(n));
        moved += n;
    }
    return moved;
}

}  // namespace

long MoveBytes(ByteSource& source, ByteSink& sink, long count, Hasher* digest) {
    if (digest) return MoveAndHash(source, sink, count, *digest);
    long moved = 0;
    auto* fileSink = dynamic_cast<FileSink*>(&sink);
    bool inKernel = fileSink && source.Handle() != HFILE_ERROR;
    std::uint8_t* buffer = MoveBuffer(0);
    while (moved < count && !source.AtEnd()) {
        std::size_t wanted = std::min(static_cast<std::size_t>(count - moved), kMoveChunk);
        if (inKernel) {
            long n = MoveInKernel(source.Handle(), fileSink->Handle(), wanted);
            if (n > 0) {
                moved += n;
                continue;
            }
            // The rest goes through the buffer, which also tells a true end from a refusal.
            inKernel = false;
        }
        long n = source.Read(buffer, wanted);
        if (n <= 0) break;
        moved += n;
        sink.Write(buffer, static_cast<std::size_t>(n));
    }
    return moved;
}

long FileSource::Read(std::uint8_t* buffer, std::size_t capacity) {
    UINT n = _lread(file_, buffer, static_cast<UINT>(capacity));
    return n == static_cast<UINT>(-1) ? -1 : static_cast<long>(n);
}

bool FileSource::SeekTo(LONG offset, int origin) {
    return _llseek(file_, offset, origin) >= 0;
}

bool FileSource::AtEnd() {
    return FileAtEnd(file_) != FALSE;
}

bool FileSink::Write(const std::uint8_t* data, std::size_t count) {
    return _lwrite(file_, data, static_cast<UINT>(count)) == count;
}

long MemorySource::Read(std::uint8_t* buffer, std::size_t capacity) {
    std::size_t n = std::min(capacity, size_ - std::min(at_, size_));
    if (n > 0) std::memcpy(buffer, data_ + at_, n);
    at_ += n;
    return static_cast<long>(n);
}

bool MemorySource::SeekTo(LONG offset, int origin) {
    long long base = origin == SEEK_FROM_END       ? static_cast<long long>(size_)
                     : origin == SEEK_FROM_CURRENT ? static_cast<long long>(at_)
                                                   : 0;
    long long to = base + offset;
    if (to < 0) return false;
    at_ = static_cast<std::size_t>(to);
    return true;
}

bool MemorySink::Write(const std::uint8_t* data, std::size_t count) {
    bytes.insert(bytes.end(), data, data + count);
    return true;
}

}  // namespace platform
