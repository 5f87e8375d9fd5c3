#include "file_io.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "bounded_read.h"

#ifdef _WIN32
#include <io.h>
#include <process.h>
#else
#include <sys/file.h>
#include <unistd.h>
#endif

namespace tq {

namespace {

#ifdef _WIN32
// Sizes beyond 2 GiB must be told too, in 32-bit builds as well.
using FileInfo = struct _stat64;
int StatFile(const char* path, FileInfo& info) {
  return _stat64(path, &info);
}
constexpr int kCreateFlags = _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY;
int OpenNew(const char* path) {
  return _open(path, kCreateFlags, _S_IREAD | _S_IWRITE);
}
long WriteSome(int fd, const char* data, std::size_t n) {
  return _write(fd, data, unsigned(n > (1u << 30) ? (1u << 30) : n));
}
bool SyncFile(int fd) {
  return _commit(fd) == 0;
}
int CloseFile(int fd) {
  return _close(fd);
}
// Asked once: it does not change while the module is loaded, and each file would ask again.
unsigned ProcessId() {
  static const unsigned id = unsigned(_getpid());
  return id;
}
// Windows has no way to flush a folder's entries: the rename is the file system's to keep.
void SyncFolderOf(const std::string&) {}
// A file open with _open cannot be deleted: a writer's temporary is safe while it writes.
void HoldTemporary(int) {}
#else
using FileInfo = struct stat;
int StatFile(const char* path, FileInfo& info) {
  return stat(path, &info);
}
constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
int OpenNew(const char* path) {
  return open(path, kCreateFlags, 0666);
}
long WriteSome(int fd, const char* data, std::size_t n) {
  return long(write(fd, data, n));
}
bool SyncFile(int fd) {
  return fsync(fd) == 0;
}
int CloseFile(int fd) {
  return close(fd);
}
// Asked once: it does not change while the module is loaded, and each file would ask again.
unsigned ProcessId() {
  static const unsigned id = unsigned(getpid());
  return id;
}
// Locked while it is written, so that no sweep takes it for a killed run's.
void HoldTemporary(int fd) {
  (void)flock(fd, LOCK_EX | LOCK_NB);
}
// The rename is durable only once the folder's entries are on disk too.
void SyncFolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (folder.empty()) folder = ".";
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)fsync(fd);
  close(fd);
}
#endif

std::string Reason(int error) {
  return std::strerror(error);
}

// What stands at path when it is there but is not a regular file.
std::string NotAFile(const FileInfo& info) {
  return S_ISDIR(info.st_mode) ? Reason(EISDIR) : "not a regular file";
}

// Creates a new temporary file beside path that no one else has open; -1 when none can be made.
int CreateTemporary(const std::string& path, std::string& temp) {
  // The process id keeps other processes out; the attempt steps past what a process of the
  // same number left behind.
  for (unsigned attempt = 0; attempt < 64; ++attempt) {
    temp = TemporaryNameBeside(path);
    const int fd = OpenNew(temp.c_str());
    if (fd >= 0) HoldTemporary(fd);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const long n = WriteSome(fd, data.data(), data.size());
    if (n <= 0) return false;
    data.remove_prefix(std::size_t(n));
  }
  return true;
}

#ifdef _WIN32
std::string PlatformText(std::string_view data) {
  std::string out;
  out.reserve(data.size() + data.size() / 16);
  for (char c : data) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}
#endif

}  // namespace

std::string TemporaryNameBeside(const std::string& path) {
  static std::atomic<unsigned> attempts{0};
  char name[kTemporaryNameSize + 1];
  std::snprintf(name, sizeof name, "%s%08x-%08x", kTemporaryPrefix, ProcessId(), attempts++);
  const std::string folder = std::filesystem::path(path).parent_path().generic_string();
  return folder.empty() ? name : folder + "/" + name;
}

bool ReadWholeFile(const std::string& path, std::string& out, std::size_t maxBytes) {
  std::string why;
  return ReadWholeFile(path, out, maxBytes, why);
}

bool ReadWholeFile(const std::string& path, std::string& out, std::size_t maxBytes,
                   std::string& why) {
  FileInfo info{};
  if (StatFile(path.c_str(), info) != 0) {
    why = Reason(errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    why = NotAFile(info);
    return false;
  }
  // Told before opening, so that a file too large to take is named so whatever else it is.
  if (info.st_size < 0 || std::uintmax_t(info.st_size) > maxBytes) {
    why = TooLargeText(maxBytes);
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    why = Reason(errno);
    return false;
  }
  // Unbuffered, so the reads go straight into data: the stat above already gave the size the
  // stream would otherwise ask for again, and one read takes the whole file.
  std::setvbuf(f, nullptr, _IONBF, 0);
  std::string data;
  errno = 0;
  const BoundedRead end =
      ReadBounded(std::uint64_t(info.st_size), maxBytes, data, [f](char* into, std::size_t room) {
        const std::size_t n = std::fread(into, 1, room, f);
        if (n < room && std::ferror(f)) return -1LL;
        return static_cast<long long>(n);
      });
  const int error = errno ? errno : EIO;
  std::fclose(f);
  if (end != BoundedRead::Whole) {
    why = end == BoundedRead::TooLarge ? TooLargeText(maxBytes) : Reason(error);
    return false;
  }
  out.swap(data);
  return true;
}

bool ReplaceFile(const std::string& path, std::string_view data, FileMode mode, Flush flush) {
  std::string why;
  return ReplaceFile(path, data, mode, why, flush);
}

bool ReplaceFile(const std::string& path, std::string_view data, FileMode mode, std::string& why,
                 Flush flush) {
  FileReplacement file(path, mode);
  file.write(data);
  return file.commit(why, flush);
}

FileReplacement::FileReplacement(std::string path, FileMode mode)
    : path_(std::move(path)), mode_(mode) {
  FileInfo info{};
  // A folder (or anything else that is not a file) standing at the name is left alone.
  if (StatFile(path_.c_str(), info) == 0 && !S_ISREG(info.st_mode)) {
    why_ = NotAFile(info);
    return;
  }
  fd_ = CreateTemporary(path_, temp_);
  if (fd_ < 0) why_ = Reason(errno);
}

FileReplacement::~FileReplacement() {
  if (fd_ >= 0) {
    CloseFile(fd_);
    std::remove(temp_.c_str());
  }
}

bool FileReplacement::write(std::string_view data) {
  if (fd_ < 0 || !why_.empty()) return false;
#ifdef _WIN32
  const std::string text = mode_ == FileMode::Text ? PlatformText(data) : std::string();
  if (mode_ == FileMode::Text) data = text;
#else
  (void)mode_;  // POSIX text is the bytes as they are
#endif
  errno = 0;
  if (WriteAll(fd_, data)) return true;
  why_ = Reason(errno ? errno : EIO);
  return false;
}

bool FileReplacement::commit(std::string& why, Flush flush) {
  if (fd_ < 0) {
    why = why_;
    return false;
  }
  bool ok = why_.empty();
  errno = 0;
  if (ok && flush == Flush::ToDisk && !SyncFile(fd_)) {
    why_ = Reason(errno ? errno : EIO);
    ok = false;
  }
  const int fd = fd_;
  fd_ = -1;
  if (CloseFile(fd) != 0 && ok) {
    why_ = Reason(errno ? errno : EIO);
    ok = false;
  }
  if (ok) {
    // std::rename will not replace an existing file on Windows; filesystem::rename does
    // on every platform.
    std::error_code ec;
    std::filesystem::rename(temp_, path_, ec);
    ok = !ec;
    if (!ok) why_ = ec.message();
  }
  if (!ok) {
    std::remove(temp_.c_str());
    why = why_;
    return false;
  }
  if (flush == Flush::ToDisk) SyncFolderOf(path_);
  return true;
}

}  // namespace tq
