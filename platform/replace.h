// Writing a file so that it is never left half written: a new file made
// beside the old one, flushed to disk, given the old file's owner, group and
// mode and renamed over it, the directory flushed after; writing in place
// where a new file cannot stand in for the old one; and what a save needs to
// know of a name. Paths are host paths (platform/files.h); a failure keeps
// its error for report_error and file_error_text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace dos {

// What a name holds, as a save sees it.
struct FileFacts {
  bool exists = false;        // something has the name (a dangling link too)
  bool regular = false;       // a regular file, after following a link
  bool symlink = false;       // the name itself is a symbolic link
  long links = 0;             // hard links of the file
  bool dir_writable = false;  // names can be made and renamed in its directory
};
FileFacts file_facts(const std::string& hostpath);

// Whether a file may be put under this name: it is free, or holds a regular
// file or a link. Otherwise false with the error kept (EISDIR: a directory).
bool name_takes_file(const std::string& hostpath);

// Opens an existing file for reading and writing, never creating one; -1
// with the error kept. Only a regular file opens (a directory is refused
// with EISDIR, anything else with EINVAL).
int open_existing(const std::string& hostpath);

// Whether a new file must have the owner and group of the one it is like.
enum class OwnerRule { kRequired, kIfPossible };
enum class Made { kMade, kOwnerNotKept, kFailed };

// Makes `hostpath` anew (whatever file had the name is removed first)
// holding `bytes`, flushed to disk, with the owner, group and mode of `like`
// when that exists, else the mode a created file gets. kOwnerNotKept: the
// rule asks for `like`'s owner and group and they cannot be given. Unless
// the result is kMade, nothing is left under the name.
Made make_file(const std::string& hostpath, const std::vector<uint8_t>& bytes,
               const std::string& like, OwnerRule rule);

// Renames `from` over `to`, then flushes their directory.
bool rename_file(const std::string& from, const std::string& to);
// True when the name is free afterwards (also when it always was).
bool remove_file(const std::string& hostpath);
// Writes bytes as the whole of an existing file, in place (through a link,
// to its target), and flushes it.
bool overwrite_file(const std::string& hostpath, const std::vector<uint8_t>& bytes);

}  // namespace dos
