#include "file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <sys/stat.h>

namespace tq {
namespace {

std::string Reason(int error) { return std::strerror(error); }

// What stands at path when it is there but is not a regular file.
std::string NotAFile(const struct stat& info) {
  return S_ISDIR(info.st_mode) ? Reason(EISDIR) : "not a regular file";
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& out) {
  std::string why;
  return ReadWholeFile(path, out, why);
}

bool ReadWholeFile(const std::string& path, std::string& out, std::string& why) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    why = Reason(errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    why = NotAFile(info);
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
  std::size_t size = info.st_size > 0 ? std::size_t(info.st_size) : 0;
  errno = 0;
  for (;;) {
    // One byte more than expected, so a file that is as long as it said ends in this read.
    const std::size_t at = data.size();
    data.resize(at + size + 1);
    const std::size_t n = std::fread(data.data() + at, 1, size + 1, f);
    data.resize(at + n);
    if (n < size + 1) break;
    size = 65536;  // it grew since the stat
  }
  const bool ok = !std::ferror(f);
  if (!ok) why = Reason(errno ? errno : EIO);
  std::fclose(f);
  if (ok) out.swap(data);
  return ok;
}

bool ReplaceFile(const std::string& path, std::string_view data, FileMode mode) {
  std::string why;
  return ReplaceFile(path, data, mode, why);
}

bool ReplaceFile(const std::string& path, std::string_view data, FileMode mode,
                 std::string& why) {
  struct stat info {};
  // A folder (or anything else that is not a file) standing at the name is left alone.
  if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    why = NotAFile(info);
    return false;
  }
  const std::string temp = path + kReplaceSuffix;
  std::FILE* f = std::fopen(temp.c_str(), mode == FileMode::Text ? "w" : "wb");
  if (!f) {
    why = Reason(errno);
    return false;
  }
  // Unbuffered: one write of the whole data, and no stat of the new file for a buffer size.
  std::setvbuf(f, nullptr, _IONBF, 0);
  errno = 0;
  bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  ok = (std::fflush(f) == 0) && ok;
  if (!ok) why = Reason(errno ? errno : EIO);
  if (std::fclose(f) != 0 && ok) {
    why = Reason(errno ? errno : EIO);
    ok = false;
  }
  if (ok) {
    // std::rename will not replace an existing file on Windows; filesystem::rename does
    // on every platform.
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    ok = !ec;
    if (!ok) why = ec.message();
  }
  if (!ok) std::remove(temp.c_str());
  return ok;
}

}  // namespace tq
