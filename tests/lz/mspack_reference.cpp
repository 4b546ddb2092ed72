/*
 * Runs libmspack's SZDD decompressor on byte vectors by giving it a table of I/O callbacks that
 * never touch the disk. MspackExpand passes the addresses of two MemoryFile objects as if they
 * were file names; Open returns such a pointer as the handle, and the other callbacks cast it
 * back. Reads move a position through a copy of the input, while writes append straight to the
 * caller's vector. Both objects live on MspackExpand's stack, so Close has nothing to free.
 */
#include "tests/lz/mspack_reference.h"

#include <mspack.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
struct MemoryFile {
    std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;
};

mspack_file* Open(mspack_system*, const char* name, int) {
    return reinterpret_cast<mspack_file*>(const_cast<char*>(name));
}
void Close(mspack_file*) {}
MemoryFile& Of(mspack_file* file) {
    return *reinterpret_cast<MemoryFile*>(file);
}
int Read(mspack_file* file, void* buffer, int bytes) {
    MemoryFile& f = Of(file);
    // Seek keeps `at` within the vector, so the subtraction cannot wrap. At the end n is 0, which
    // tells libmspack that the input is over.
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(bytes), f.bytes->size() - f.at);
    if (n > 0) std::memcpy(buffer, f.bytes->data() + f.at, n);
    f.at += n;
    return static_cast<int>(n);
}
int Write(mspack_file* file, void* buffer, int bytes) {
    MemoryFile& f = Of(file);
    auto* p = static_cast<std::uint8_t*>(buffer);
    f.bytes->insert(f.bytes->end(), p, p + bytes);
    return bytes;
}
int Seek(mspack_file* file, off_t offset, int mode) {
    MemoryFile& f = Of(file);
    off_t base = mode == MSPACK_SYS_SEEK_START ? 0
                 : mode == MSPACK_SYS_SEEK_CUR ? static_cast<off_t>(f.at)
                                               : static_cast<off_t>(f.bytes->size());
    off_t to = base + offset;
    if (to < 0 || to > static_cast<off_t>(f.bytes->size())) return -1;
    f.at = static_cast<std::size_t>(to);
    return 0;
}
off_t Tell(mspack_file* file) {
    return static_cast<off_t>(Of(file).at);
}
void Message(mspack_file*, const char*, ...) {}
void* Alloc(mspack_system*, std::size_t bytes) {
    return std::malloc(bytes);
}
void Free(void* p) {
    std::free(p);
}
// libmspack puts the source first, the reverse of memmove.
void Copy(void* from, void* to, std::size_t bytes) {
    std::memmove(to, from, bytes);
}
}  // namespace

bool MspackExpand(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>* out) {
    // The entries are matched by position and have to follow the field order of mspack_system.
    mspack_system system{Open, Close, Read, Write, Seek, Tell, Message, Alloc, Free, Copy, nullptr};
    std::vector<std::uint8_t> input = in;
    MemoryFile source{&input};
    out->clear();
    MemoryFile sink{out};
    msszdd_decompressor* szdd = mspack_create_szdd_decompressor(&system);
    int error =
        szdd->decompress(szdd, reinterpret_cast<const char*>(&source), reinterpret_cast<const char*>(&sink));
    mspack_destroy_szdd_decompressor(szdd);
    return error == MSPACK_ERR_OK;
}
