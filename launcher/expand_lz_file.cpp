/*
 * Expands or copies one file into another through LZCopy, closing each handle it opened on every
 * path. A negative result means failure, and the destination file then stays for the caller to
 * deal with.
 */
#include "launcher/briska.h"
#include "platform/lzexpand.h"

bool expandLzFile(LPCSTR source, LPCSTR destination) {
    OFSTRUCT ofSource;
    OFSTRUCT ofDestination;
    HFILE from = LZOpenFile(source, &ofSource, OF_READ);
    if (from == -1) return false;
    HFILE to = LZOpenFile(destination, &ofDestination, OF_CREATE | OF_WRITE);
    if (to == -1) {
        LZClose(from);
        return false;
    }
    LONG result = LZCopy(from, to);
    LZClose(from);
    LZClose(to);
    return result >= 0;
}
