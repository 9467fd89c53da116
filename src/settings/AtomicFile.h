#pragma once

#include <filesystem>
#include <string>

namespace verbaloom {

// Whole-file reads and replacements for small files that must never be seen half written.

struct FileRead {
  enum class Kind { read, missing, unreadable };
  Kind kind = Kind::missing;
  std::string text;  // the bytes, when read
  int error = 0;     // errno, when unreadable
};

// Reads the whole file. A missing file (or a link to nothing) is `missing`; a file that
// exists but cannot be opened or read to the end (permission denied, I/O error, a folder)
// is `unreadable`.
FileRead readWholeFile(const std::filesystem::path& file);

// The file a chain of symbolic links ends at; `file` itself when it is not a link. A chain
// that loops or runs too long gives back its last step.
std::filesystem::path followLinks(const std::filesystem::path& file);

// Replaces `target` with `data`: a temporary file beside it, fsync, rename over the target,
// fsync of the folder. The temporary's name is "<target name>.tmp-<pid>-XXXXXX" and it is
// held under an exclusive flock until it has been renamed, so a sweep never takes a file a
// live writer is still filling. An existing target's permission bits carry over. Returns an
// empty string on success, else what failed.
std::string replaceAtomically(const std::filesystem::path& target, const std::string& data);

// Removes the temporaries that writers of `target` left behind when they died: regular files
// named as replaceAtomically names them, that nobody holds a lock on. Returns how many.
int sweepStaleTemporaries(const std::filesystem::path& target);

}  // namespace verbaloom
