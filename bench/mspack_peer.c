/* The launcher's peer: libmspack expanding SZDD members at its best, all in one process, through
 * an I/O layer that moves 1 MiB at a time (libmspack's own writes every byte with a separate
 * fwrite), and a copy of a program image, as the launcher writes "Setup.bin".
 *
 *   mspack_peer IMAGE IMAGE_COPY MEMBER OUTPUT [MEMBER OUTPUT]...
 */
#include <fcntl.h>
#include <mspack.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* An enum, because C needs a constant expression for the size of the static array in copy_file. */
enum { BUFFER_SIZE = 1 << 20 };

/* libmspack sees only its own opaque struct mspack_file; ours is behind it. */
struct buffered_file {
    int fd;
    int writing;
    /* Serves one direction per file. Reading, the bytes from start to end are still to be handed
       out; writing, start stays 0 and the first end bytes wait to be written. */
    unsigned char* buffer;
    size_t start; /* next byte to hand out (reading) */
    size_t end;   /* bytes held */
};

static int flush_file(struct buffered_file* file) {
    size_t done = 0;
    while (done < file->end) {
        ssize_t n = write(file->fd, file->buffer + done, file->end - done);
        /* write may take only part of the bytes, hence the loop; a result of 0 counts as failure
           so that it cannot spin. */
        if (n <= 0) return -1;
        done += (size_t)n;
    }
    file->end = 0;
    return 0;
}

static struct mspack_file* open_file(struct mspack_system* self, const char* name, int mode) {
    (void)self;
    int flags = mode == MSPACK_SYS_OPEN_READ ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
    if (mode != MSPACK_SYS_OPEN_READ && mode != MSPACK_SYS_OPEN_WRITE) return NULL;
    /* Zeroed, so start equals end and the first read_file call fills the buffer. */
    struct buffered_file* file = calloc(1, sizeof *file);
    if (!file) return NULL;
    file->buffer = malloc(BUFFER_SIZE);
    file->fd = open(name, flags, 0644);
    file->writing = mode == MSPACK_SYS_OPEN_WRITE;
    /* Either the allocation or the open may have failed, so each is undone only as far as it got;
       free accepts NULL. */
    if (!file->buffer || file->fd < 0) {
        if (file->fd >= 0) close(file->fd);
        free(file->buffer);
        free(file);
        return NULL;
    }
    return (struct mspack_file*)file;
}

static void close_file(struct mspack_file* opaque) {
    struct buffered_file* file = (struct buffered_file*)opaque;
    /* Up to 1 MiB may still be held here and would be lost if the descriptor were closed first. */
    if (file->writing) flush_file(file);
    close(file->fd);
    free(file->buffer);
    free(file);
}

static int read_file(struct mspack_file* opaque, void* buffer, int bytes) {
    struct buffered_file* file = (struct buffered_file*)opaque;
    size_t wanted = (size_t)bytes, given = 0;
    while (given < wanted) {
        /* Refills only when the buffer is used up. With 10 bytes left and 30 wanted, 10 are
           copied, the buffer is filled again and 20 follow; a short count is returned only at the
           end of the file. */
        if (file->start == file->end) {
            ssize_t n = read(file->fd, file->buffer, BUFFER_SIZE);
            if (n < 0) return -1;
            if (n == 0) break;
            file->start = 0;
            file->end = (size_t)n;
        }
        size_t take = file->end - file->start;
        if (take > wanted - given) take = wanted - given;
        memcpy((unsigned char*)buffer + given, file->buffer + file->start, take);
        file->start += take;
        given += take;
    }
    return (int)given;
}

static int write_file(struct mspack_file* opaque, void* buffer, int bytes) {
    struct buffered_file* file = (struct buffered_file*)opaque;
    size_t wanted = (size_t)bytes, taken = 0;
    while (taken < wanted) {
        /* Flushes only when more bytes need room, so a buffer filled exactly stays held until the
           next write, seek or close. */
        if (file->end == BUFFER_SIZE && flush_file(file) != 0) return -1;
        size_t take = BUFFER_SIZE - file->end;
        if (take > wanted - taken) take = wanted - taken;
        memcpy(file->buffer + file->end, (const unsigned char*)buffer + taken, take);
        file->end += take;
        taken += take;
    }
    return bytes;
}

static off_t tell_file(struct mspack_file* opaque) {
    struct buffered_file* file = (struct buffered_file*)opaque;
    off_t at = lseek(file->fd, 0, SEEK_CUR);
    if (at < 0) return at;
    /* The descriptor is ahead of a reader by the unread bytes and behind a writer by the held
       ones. After 1,048,576 bytes were read and 100 handed out, the position is 1,048,576 -
       1,048,476 = 100. */
    return file->writing ? at + (off_t)file->end : at - (off_t)(file->end - file->start);
}

static int seek_file(struct mspack_file* opaque, off_t offset, int mode) {
    struct buffered_file* file = (struct buffered_file*)opaque;
    /* Indexed by libmspack's seek modes: start 0, current 1, end 2. */
    static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (mode < 0 || mode > 2) return -1;
    /* The caller's position differs from the descriptor's, so a relative seek is made absolute
       while start and end still tell the difference. */
    if (mode == MSPACK_SYS_SEEK_CUR) {
        offset += tell_file(opaque);
        mode = MSPACK_SYS_SEEK_START;
    }
    /* Held bytes belong at the old offset and must go out before lseek moves it. */
    if (file->writing && flush_file(file) != 0) return -1;
    file->start = file->end = 0;
    return lseek(file->fd, offset, whence[mode]) < 0 ? -1 : 0;
}

static void message(struct mspack_file* file, const char* format, ...) {
    (void)file;
    va_list args;
    va_start(args, format);
    vfprintf(stderr, format, args);
    va_end(args);
    fputc('\n', stderr);
}

static void* allocate(struct mspack_system* self, size_t bytes) {
    (void)self;
    return malloc(bytes);
}

/* libmspack passes the source first, the reverse of memmove. */
static void copy_bytes(void* source, void* destination, size_t bytes) {
    memmove(destination, source, bytes);
}

/* Filled by position, so the order must follow struct mspack_system; its last member has to be
   NULL. */
static struct mspack_system buffered_system = {open_file, close_file, read_file, write_file,
                                               seek_file, tell_file,  message,   allocate,
                                               free,      copy_bytes, NULL};

static int copy_file(const char* from, const char* to) {
    struct mspack_file* in = open_file(&buffered_system, from, MSPACK_SYS_OPEN_READ);
    struct mspack_file* out = open_file(&buffered_system, to, MSPACK_SYS_OPEN_WRITE);
    int ok = in && out;
    /* Static, as 1 MiB is much to ask of the stack. */
    static unsigned char chunk[BUFFER_SIZE];
    int n = 0;
    while (ok && (n = read_file(in, chunk, BUFFER_SIZE)) > 0) ok = write_file(out, chunk, n) == n;
    if (in) close_file(in);
    if (out) close_file(out);
    /* After the loop, n is 0 at the end of the input but -1 on a read error, so both a failed read
       and a failed write give 0 here. */
    return ok && n == 0;
}

int main(int argc, char** argv) {
    /* The program name, two image paths and pairs make an odd count: 5 for one member, 7 for two. */
    if (argc < 5 || argc % 2 == 0) {
        fprintf(stderr, "usage: mspack_peer IMAGE IMAGE_COPY MEMBER OUTPUT [MEMBER OUTPUT]...\n");
        return 2;
    }
    struct msszdd_decompressor* szdd = mspack_create_szdd_decompressor(&buffered_system);
    if (!szdd) return 1;
    for (int i = 3; i < argc; i += 2) {
        int error = szdd->decompress(szdd, argv[i], argv[i + 1]);
        if (error != MSPACK_ERR_OK) {
            fprintf(stderr, "mspack_peer: %s: error %d\n", argv[i], error);
            mspack_destroy_szdd_decompressor(szdd);
            return 1;
        }
    }
    mspack_destroy_szdd_decompressor(szdd);
    /* The image is copied last, and only when every member expanded. */
    return copy_file(argv[1], argv[2]) ? 0 : 1;
}
