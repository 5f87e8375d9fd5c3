// Whole-file reading with a size bound, and safe replacement of files. A replaced file is
// written under a temporary name of its own in the same folder (created exclusively, so no
// other writer, in this process or another, can share it; held locked while it is written
// on POSIX) and renamed over the old one only
// when complete, so a full disk, a crash or a second writer never leaves a half-written file
// in place of a good one. The forms with why give the system's reason for a failure ("No such
// file or directory", "Is a directory", "Permission denied", "No space left on device"), from
// the failed call.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tq {

// The bytes of the file, read only when it holds at most maxBytes (checked from its size
// before reading, and while reading for files whose size changes meanwhile). False when it
// cannot be opened, is not a regular readable file or is larger; out is then untouched.
bool ReadWholeFile(const std::string& path, std::string& out, std::size_t maxBytes);
bool ReadWholeFile(const std::string& path, std::string& out, std::size_t maxBytes,
                   std::string& why);

enum class FileMode { Text, Binary };

// Whether the bytes reach the disk before the rename. Files a person keeps are flushed;
// working files read back at once, and files of a run that the run flushes together at its
// end, are not.
enum class Flush { ToDisk, NotNow };

// Temporary files are named kTemporaryPrefix, the process id and a number unique to the
// process's attempt, each as 8 lowercase hex digits joined by '-' (".tq-new-0000a1b2-00000003"):
// one short length whatever the name they replace, so that any name the file system takes can
// be saved, and a form that tells which process made one (ended_temporaries.h in the host
// removes those of processes that have ended).
inline constexpr const char* kTemporaryPrefix = ".tq-new-";
inline constexpr std::size_t kTemporaryNameSize = 25;

// A temporary name in path's folder that this process has not given before (not made yet).
std::string TemporaryNameBeside(const std::string& path);

// Writes data to path (text mode translates '\n' to the platform's line ending). On any
// failure returns false, leaves whatever stood at path untouched and removes its temporary
// file.
bool ReplaceFile(const std::string& path, std::string_view data, FileMode mode,
                 Flush flush = Flush::ToDisk);
bool ReplaceFile(const std::string& path, std::string_view data, FileMode mode, std::string& why,
                 Flush flush = Flush::ToDisk);

// The same for data made piece by piece, so that it need not be held whole: write() appends
// to the temporary file, commit() puts it in place. Without a commit that succeeds, the
// temporary file is removed and whatever stood at path stays.
class FileReplacement {
 public:
  FileReplacement(std::string path, FileMode mode);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // False once anything failed; the reason is then commit()'s.
  bool write(std::string_view data);
  bool commit(std::string& why, Flush flush = Flush::ToDisk);

 private:
  std::string path_;
  std::string temp_;
  FileMode mode_;
  int fd_ = -1;
  std::string why_;  // the first failure
};

}  // namespace tq
