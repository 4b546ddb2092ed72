// Global memory blocks over malloc, in a table of handles, and the local heaps recorded on them.
#include "platform/memory.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace {

// Hands out memory blocks by handle: a handle is the block's index in one static table plus
// 0x1000, and Lookup turns it back into the entry or null. Freed entries are reused, so a handle
// kept after GlobalFree may name another block. Lock counts decide which blocks SegmentOf
// searches, and a second table keeps a heap size per handle until the block is freed.
struct Block {
    void* data = nullptr;
    DWORD size = 0;
    int locks = 0;
    bool used = false;
};

// Handles start above the small numbers that instance handles and colours use.
constexpr HGLOBAL kFirstHandle = 0x1000;

std::vector<Block>& Blocks() {
    static std::vector<Block> blocks;
    return blocks;
}

std::map<WORD, DWORD>& LocalHeaps() {
    static std::map<WORD, DWORD> heaps;
    return heaps;
}

// The result points into the vector, so it must not be kept across a GlobalAlloc, which may grow
// the table.
Block* Lookup(HGLOBAL handle) {
    if (handle < kFirstHandle) return nullptr;
    std::size_t index = handle - kFirstHandle;
    auto& blocks = Blocks();
    if (index >= blocks.size() || !blocks[index].used) return nullptr;
    return &blocks[index];
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    void* data = (flags & GMEM_ZEROINIT) ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
    if (!data) return 0;
    auto& blocks = Blocks();
    std::size_t index = 0;
    while (index < blocks.size() && blocks[index].used) ++index;
    // Handles must fit 16 bits: index 0xEFFF gives 0xFFFF, the last one possible.
    if (index + kFirstHandle > 0xFFFF) {
        std::free(data);
        return 0;
    }
    if (index == blocks.size()) blocks.emplace_back();
    blocks[index] = Block{data, bytes, 0, true};
    return static_cast<HGLOBAL>(index + kFirstHandle);
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, DWORD bytes, UINT flags) {
    Block* b = Lookup(handle);
    if (!b) return 0;
    // The data may move while the handle stays, so pointers from an earlier GlobalLock no longer
    // count. On failure the old block is kept unchanged.
    void* data = std::realloc(b->data, bytes ? bytes : 1);
    if (!data) return 0;
    if ((flags & GMEM_ZEROINIT) && bytes > b->size)
        std::memset(static_cast<char*>(data) + b->size, 0, bytes - b->size);
    b->data = data;
    b->size = bytes;
    return handle;
}

void* GlobalLock(HGLOBAL handle) {
    Block* b = Lookup(handle);
    if (!b) return nullptr;
    ++b->locks;
    return b->data;
}

// FALSE means either that the last lock is gone or that there was nothing to unlock.
BOOL GlobalUnlock(HGLOBAL handle) {
    Block* b = Lookup(handle);
    if (!b || b->locks == 0) return FALSE;
    --b->locks;
    return b->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
    Block* b = Lookup(handle);
    if (!b) return handle;
    std::free(b->data);
    *b = Block{};
    // Without this the next block to reuse the handle would inherit the heap size.
    LocalHeaps().erase(handle);
    return 0;
}

DWORD GlobalSize(HGLOBAL handle) {
    Block* b = Lookup(handle);
    return b ? b->size : 0;
}

BOOL LocalInit(WORD segment, UINT start, UINT end) {
    Block* b = Lookup(segment);
    if (!b || end <= start || end > b->size) return FALSE;
    LocalHeaps()[segment] = end - start;
    return TRUE;
}

BOOL UnlockSegment(WORD segment) {
    return GlobalUnlock(segment);
}

WORD SegmentOf(const void* lockedPointer) {
    auto& blocks = Blocks();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        if (!b.used || b.locks == 0) continue;
        auto p = static_cast<const char*>(lockedPointer);
        auto base = static_cast<const char*>(b.data);
        // An empty block still matches its own base address, as if it were one byte long.
        if (p >= base && p < base + (b.size ? b.size : 1)) return static_cast<WORD>(i + kFirstHandle);
    }
    return 0;
}

namespace platform {

DWORD LocalHeapSize(HINSTANCE instance) {
    auto it = LocalHeaps().find(instance);
    return it == LocalHeaps().end() ? 0 : it->second;
}

}  // namespace platform
