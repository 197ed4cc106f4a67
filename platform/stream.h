// Texts read and written whole through any stream a script may hand over:
// standard input ("-"), a regular file, a pipe, a FIFO with a writer,
// /dev/stdin, a process substitution's /dev/fd/N, a character device. The
// reading stops at a limit instead of filling memory from an endless stream.
#pragma once
#include <cstddef>
#include <string>

namespace platform {

// Reads the whole of `hostpath` ("-": standard input) into `text`, at most
// `limit` bytes. Returns "" or why not, in words after "cannot read NAME: ":
// the system's reason ("No such file or directory", "Is a directory"),
// "no process writes to this FIFO" (after a moment's grace, never waited on), or "longer than N
// bytes" once more than `limit` have come.
std::string read_stream(const std::string& hostpath, size_t limit, std::string& text);

// Whether `hostpath` names a stream that is written as it is rather than
// replaced: a FIFO, a character device, a socket.
bool is_stream(const std::string& hostpath);

// Writes `text` to the stream `hostpath`; a FIFO without a reader is refused
// at once. Returns "" or the system's reason.
std::string write_stream(const std::string& hostpath, const std::string& text);

}  // namespace platform
