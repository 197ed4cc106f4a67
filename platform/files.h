// Files by handle, host paths, the environment and the program's own path,
// as the DOS run-time library gives them.
//
// Host paths use the backslash and drive letters: a backslash becomes a slash,
// "X:" at the start maps to the directory named by the environment variable
// DOSDRIVE_X (an unmapped drive cannot be opened), a path starting with a
// slash is native, a relative one is relative to the current directory. A
// component that does not exist as written is matched case-insensitively
// against its directory (first match in name order); a created file gets the
// name as written.
#pragma once
#include <string>

namespace platform {

// The native path of a host path; empty when its drive is not mapped.
std::string native_path(const std::string& hostpath);

enum OpenMode {
  kOpenReadWriteCreate,  // read and write, created (readable and writable) when missing
  kOpenReadOnly,
};

// Returns a handle (0 or more), or -1 with the error kept for report_error.
// Only regular files open: a directory is refused with EISDIR, anything else
// (a FIFO, a socket, a device) with EINVAL, at once, never waiting for a
// FIFO's other end.
int open_file(const std::string& hostpath, OpenMode mode);
long file_length(int handle);             // -1 on failure
int change_size(int handle, long length);  // zero fill; 0 on success, -1 on failure
long seek_to(int handle, long offset);     // from the start; the new position, or -1
int read_file(int handle, void* buf, unsigned n);         // bytes read, or -1
int write_file(int handle, const void* buf, unsigned n);  // bytes written, or -1
int at_eof(int handle);                    // 1 at the end, 0 before it, -1 on failure
int close_file(int handle);                // 0, or -1

// A write past the file size limit (ulimit -f, a full quota) fails with
// EFBIG like any failed write, instead of ending the program with SIGXFSZ
// before it can report anything. Called once at start-up.
void fail_oversized_writes();

// What a host path names: nothing, a directory, or a file (anything else).
enum class PathKind { kNone, kDirectory, kFile };
PathKind path_kind(const std::string& hostpath);

// Prints prefix, ": ", the system's text for the last file error and a line
// end to the standard error stream.
void report_error(const char* prefix);

// The error the next report_error names, for file calls made outside this
// unit; and the system's text for it.
void set_file_error(int error);
const char* file_error_text();

// Environment lookup; null when unset.
const char* get_env(const char* name);

// The program's own path in host form (backslashes), from the running
// executable, falling back to argv0.
std::string program_path(const char* argv0);

}  // namespace platform
