// Global and local memory blocks, as far as the programs need them.
#pragma once

#include "platform/types.h"

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;
constexpr UINT LMEM_MOVEABLE = 0x0002;
constexpr UINT LMEM_ZEROINIT = 0x0040;

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);  // 0 when it cannot be had
HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD bytes, UINT flags);
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);  // 0 on success
DWORD GlobalSize(HGLOBAL block);
// A local heap inside a segment (a locked global block): recorded; edit controls created on that
// "instance" keep their text in their own store of the heap's size.
BOOL LocalInit(WORD segment, UINT start, UINT end);
BOOL UnlockSegment(WORD segment);
WORD SegmentOf(const void* lockedPointer);  // the segment of a locked block (its handle)

namespace platform {
// The size of the local heap set up in the segment that `instance` names, or 0.
DWORD LocalHeapSize(HINSTANCE instance);
}  // namespace platform
