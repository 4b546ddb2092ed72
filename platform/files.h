// Files and processes: handle-based low-level files, file status and DOS time stamps, the module
// path, temporary names, starting programs (WinExec) and their use counts.
//
// Paths: every call here accepts '\' as well as '/' and treats '\' as '/', so that a program may
// build a path as directory + "\" + name. There are no drives: drive parts are empty, directory
// strings never end in '/', and the root directory is the empty string ("" + "\" + "x" is "/x").
//
// Beyond Win16: a path that begins with LITERAL_PATH_PREFIX ("\\?\") is the POSIX path after the
// prefix, taken exactly. A '\' in it is a character of a name, as Linux allows ("/tmp/a\b").
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "platform/types.h"

using HFILE = int;
constexpr HFILE HFILE_ERROR = -1;

// Open modes (OpenFile / _lopen / LZOpenFile style)
constexpr WORD OF_READ = 0x0000;
constexpr WORD OF_WRITE = 0x0001;
constexpr WORD OF_READWRITE = 0x0002;
constexpr WORD OF_CREATE = 0x1000;

// Seek origins
constexpr int SEEK_FROM_START = 0;
constexpr int SEEK_FROM_CURRENT = 1;
constexpr int SEEK_FROM_END = 2;

constexpr char LITERAL_PATH_PREFIX[] = "\\\\?\\";
// A POSIX path in that form.
inline std::string LiteralPath(const std::string& posixPath) {
    return LITERAL_PATH_PREFIX + posixPath;
}

// Error codes of FileLastError (the DOS C runtime's errno numbers)
constexpr int FILE_ERROR_NOT_FOUND = 2;       // ENOENT
constexpr int FILE_ERROR_PATH_NOT_FOUND = 3;  // a directory of the path is missing
constexpr int FILE_ERROR_TOO_MANY_OPEN = 24;  // EMFILE
constexpr int FILE_ERROR_ACCESS_DENIED = 13;  // EACCES
constexpr int FILE_ERROR_EXISTS = 17;         // EEXIST
constexpr int FILE_ERROR_IO = 5;              // anything else

// Attribute bytes. Read-only is the owner's missing write permission; the others are never
// reported and setting them has no effect.
constexpr BYTE FA_NORMAL = 0x00;
constexpr BYTE FA_RDONLY = 0x01;
constexpr BYTE FA_HIDDEN = 0x02;
constexpr BYTE FA_SYSTEM = 0x04;
constexpr BYTE FA_ARCH = 0x20;

// ---- Low-level files (binary; the handle is -1 when a call fails) ----
HFILE _lopen(LPCSTR path, int mode);        // OF_READ, OF_WRITE or OF_READWRITE; never creates
HFILE _lcreat(LPCSTR path, int attribute);  // create or truncate, write-only; FA_RDONLY makes it read-only
// Beyond Win16: creates a new file beside `path`, named "<path>.XXXXXX.part" with a random part no
// other file of that directory has (created exclusively, never through a link), write-only with
// _lcreat's mode, and puts its name, in the form `path` was given, in `created`. For a file
// written whole before it is renamed over `path`: two programs doing so at once never share one.
HFILE CreateFileBeside(LPCSTR path, std::string* created);
UINT _lread(HFILE file, void* buffer, UINT count);         // bytes read; 0 at the end; (UINT)-1 on failure
UINT _lwrite(HFILE file, const void* buffer, UINT count);  // bytes written; (UINT)-1 on failure
LONG _llseek(HFILE file, LONG offset, int origin);  // the new position, or -1 (also past 2 GiB: not moved)
HFILE _lclose(HFILE file);                          // 0, or -1 for a bad handle
BOOL FileAtEnd(HFILE file);    // TRUE when the position is at or past the end of the file
BOOL FileRemove(LPCSTR path);  // deletes a file (never a directory)
int FileLastError();           // error code of the last failed call above (see FILE_ERROR_*)
// Beyond Win16, as in DOS: the standard output is handle 1 (never closed by a program), and a
// handle can be asked whether it is a terminal.
constexpr HFILE STANDARD_OUTPUT = 1;
BOOL FileIsTerminal(HFILE file);

// ---- File status by path ----
struct FILESTATUS {
    WORD date = 0;  // DOS date of the last write: (year - 1980) << 9 | month << 5 | day
    WORD time = 0;  // DOS time: hour << 11 | minute << 5 | second / 2
    DWORD size = 0;
    BYTE attribute = 0;  // FA_*
};
// FALSE when the file is not found.
BOOL GetFileStatus(LPCSTR path, FILESTATUS* status);
// Applies the last-write time (local time), and the attribute byte when it differs from the
// file's current one. FALSE when the file is not found or cannot be changed.
BOOL SetFileStatus(LPCSTR path, const FILESTATUS* status);
// Seconds since 1970-01-01 UTC to a DOS date and time in local time (2-second resolution;
// times before 1980 become 1980-01-01 00:00:00).
void UnixTimeToDosDateTime(std::time_t seconds, WORD* date, WORD* time);

// Converts a path to the OEM character set in place (the same set on this platform). `oem` may be `ansi`.
void AnsiToOem(LPCSTR ansi, LPSTR oem);

// ---- Path parts ----
constexpr int _MAX_DRIVE = 3;
constexpr int _MAX_DIR = 256;
constexpr int _MAX_FNAME = 256;
constexpr int _MAX_EXT = 256;
// Splits a path as the DOS C runtime does, into buffers of the _MAX_* sizes above (null ones are
// skipped; longer parts are cut). The drive is always empty here. The directory comes back in
// Win16 form, with '\' separators and a trailing '\' ("\" for the root, "" when the path has
// none); the extension keeps its dot.
void _splitpath(LPCSTR path, LPSTR drive, LPSTR dir, LPSTR fname, LPSTR ext);

// ---- Directories ----
// The system's temporary directory: $TMPDIR when it names a directory, else /tmp (no trailing '/').
int GetTempDirectory(LPSTR buffer, int capacity);
// Makes a new directory with a unique name, owner-only (mode 0700), inside `parent`, and puts its
// path in `buffer`. FALSE on failure (the buffer is then empty). The name is
// "<prefix>-<process id>-XXXXXX" (mkdtemp's random part), so that the directory's owner is known;
// the process holds a shared lock on it until it ends.
BOOL CreatePrivateDirectory(LPCSTR parent, LPCSTR prefix, LPSTR buffer, int capacity);
// Removes, as RemoveDirectoryAndFiles does, every directory of `parent` that CreatePrivateDirectory
// made with `prefix` for this user in a process that no longer runs (one killed before it could
// clean up: its process is gone and its lock free). Links are never followed. With `onlyNames`,
// for a parent the user keeps files in, only a directory private to the user that holds regular
// files of those names and nothing else goes, and only those names are removed. Returns how many
// it removed.
int RemoveAbandonedPrivateDirectories(LPCSTR parent, LPCSTR prefix,
                                      const std::vector<std::string>& onlyNames = {});
// Deletes every file of a directory (links are removed, never followed) and then the directory
// itself. FALSE when the directory is still there afterwards.
BOOL RemoveDirectoryAndFiles(LPCSTR path);

// Removes an empty directory; FALSE when it is not empty, not there or not a directory.
BOOL RemoveDirectory(LPCSTR path);
// Makes a directory and any missing parents (mode 0755 less the umask). TRUE when it exists afterwards;
// FALSE with FILE_ERROR_EXISTS when the name is taken by something other than a directory.
BOOL MakeDirectory(LPCSTR path);
// Renames a file, replacing `to` at once when it exists.
BOOL FileRename(LPCSTR from, LPCSTR to);
// Beyond Win16: swaps the names of a file and of `other`, a file or link that is there, at once,
// so that `other` can be put back. FALSE when `other` is missing or a directory, or the file
// system cannot swap names.
BOOL FileExchange(LPCSTR file, LPCSTR other);
// Lets whoever may read the file run it as a program (execute bits beside the read bits).
BOOL MarkProgram(LPCSTR path);

// A name buffer that holds any full path of this platform (PATH_MAX, terminator included); beyond
// Win16, whose paths stopped at 80 characters.
constexpr int FULL_PATH_CAPACITY = 4096;

// ---- Modules and programs ----
// The real absolute path of the running program (with '/'); the length, or 0.
int GetModuleFileName(HINSTANCE instance, LPSTR buffer, int capacity);
// Puts a unique name "<first 3 of prefix><4 hex digits>.TMP" in the temporary directory into
// `buffer` (at least TEMP_FILE_NAME_CAPACITY characters); with unique 0 the number is chosen and
// the file is created empty, otherwise the name is only formed. The drive is ignored. Returns the
// number used, 0 on failure (the buffer is then empty).
constexpr int TEMP_FILE_NAME_CAPACITY = 260;
UINT GetTempFileName(BYTE drive, LPCSTR prefix, UINT unique, LPSTR buffer);

// Win16 error codes of WinExec (results below 32)
constexpr UINT WINEXEC_OUT_OF_MEMORY = 0;
constexpr UINT WINEXEC_FILE_NOT_FOUND = 2;
constexpr UINT WINEXEC_PATH_NOT_FOUND = 3;
constexpr UINT WINEXEC_ACCESS_DENIED = 5;
constexpr UINT WINEXEC_INVALID_EXE = 11;

// Starts a program as a child process. The command line is split at its first blank: the
// program's path, then the rest of the line, unsplit, as its one argument (none when there is
// no blank). Every file named *.EXE is a program on this platform: when it lacks the owner's
// execute permission, WinExec adds it first. Returns the child's instance handle (32 or more)
// or a Win16 error code below 32. `show` is passed on as nothing: the child shows itself.
UINT WinExec(LPCSTR commandLine, UINT show);
// Beyond Win16: starts `program` with `argument` as its one argument, passed as it stands (never
// split at blanks, never converted); otherwise as WinExec.
UINT WinExecWithArgument(LPCSTR program, LPCSTR argument, UINT show);
// 1 while the child that WinExec started as `instance` runs, 0 once it has ended (it is reaped
// here) or when `instance` names no such child.
int GetModuleUsage(HINSTANCE instance);
// Beyond Win16: how the child ended once GetModuleUsage has seen it end: its exit code, or 128 +
// the signal that ended it; -1 while it runs or when `instance` names no child.
int GetModuleExitCode(HINSTANCE instance);
// Beyond Win16: asks a running child to end (SIGTERM), or, with `force`, ends it (SIGKILL).
BOOL EndModule(HINSTANCE instance, BOOL force);
