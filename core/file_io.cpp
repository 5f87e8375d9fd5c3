#include "file_io.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <sys/stat.h>

namespace tq {

bool ReadWholeFile(const std::string& path, std::string& out) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::string data;
  char buf[65536];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  if (ok) out.swap(data);
  return ok;
}

bool ReplaceFile(const std::string& path, std::string_view data, FileMode mode) {
  struct stat info {};
  // A folder (or anything else that is not a file) standing at the name is left alone.
  if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return false;
  const std::string temp = path + kReplaceSuffix;
  std::FILE* f = std::fopen(temp.c_str(), mode == FileMode::Text ? "w" : "wb");
  if (!f) return false;
  bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  ok = (std::fflush(f) == 0) && ok;
  ok = (std::fclose(f) == 0) && ok;
  if (ok) {
    // std::rename will not replace an existing file on Windows; filesystem::rename does
    // on every platform.
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    ok = !ec;
  }
  if (!ok) std::remove(temp.c_str());
  return ok;
}

}  // namespace tq
