/*
 * Works on the recipe and settings files of one folder: it vets names, lists what is there, and
 * reads, replaces or creates single files. The functions that take a folder and a name join the
 * two as given, so a name must pass one of the two name checks first. Nothing is kept between
 * calls, and where a function takes an error text, it writes it only on failure.
 */
#include "design_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include <unistd.h>

#include "file_io.h"

namespace tqhost {
namespace {

// The text has to be longer than the suffix, so a bare ".tqo" does not match and the subtraction
// cannot wrap.
bool EndsWith(const std::string& text, const char* suffix) {
  const std::size_t n = std::strlen(suffix);
  return text.size() > n && text.compare(text.size() - n, n, suffix) == 0;
}

std::string PathOf(const std::string& folder, const std::string& name) {
  return (std::filesystem::path(folder) / name).string();
}

}  // namespace

bool IsPlainDesignFileName(const std::string& name) {
  return !name.empty() && name.size() <= 128 && name[0] != '.' &&
         name.find("..") == std::string::npos && std::none_of(name.begin(), name.end(), [](char c) {
           // The cast to unsigned keeps bytes from 0x80 up, as in UTF-8 names, from comparing as
           // negative and so passing for control characters.
           return c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 ||
                  c == 0x7F;
         });
}

bool CheckDesignFileName(const std::string& name, DesignFileKind& kind, std::string& error) {
  if (!IsPlainDesignFileName(name)) {
    error = "'" + name + "' is not a plain file name in the working folder";
    return false;
  }
  if (EndsWith(name, ".tqo")) {
    kind = DesignFileKind::Recipe;
  } else if (EndsWith(name, ".tgt")) {
    kind = DesignFileKind::Settings;
  } else {
    error = "'" + name + "': a recipe ends in .tqo, target settings in .tgt";
    return false;
  }
  return true;
}

std::vector<DesignFile> ListDesignFiles(const std::string& folder, std::string& error) {
  std::vector<DesignFile> files;
  std::error_code failed;
  std::filesystem::directory_iterator it(folder, failed), end;
  if (failed) {
    error = folder + ": " + failed.message();
    return files;
  }
  for (; it != end; it.increment(failed)) {
    if (failed) break;
    std::error_code statFailed;
    // An entry that cannot be examined counts as no regular file and is skipped; its error code is
    // separate so that the listing goes on.
    if (!it->is_regular_file(statFailed)) continue;
    DesignFile file;
    std::string ignored;
    file.name = it->path().filename().string();
    if (CheckDesignFileName(file.name, file.kind, ignored)) files.push_back(file);
  }
  // A listing cut short still returns the names found so far, so only error tells it from a
  // complete one.
  if (failed) error = folder + ": " + failed.message();
  std::sort(files.begin(), files.end(),
            [](const DesignFile& a, const DesignFile& b) { return a.name < b.name; });
  return files;
}

bool ReadDesignFile(const std::string& folder, const std::string& name, std::string& text,
                    std::string& error) {
  const std::string path = PathOf(folder, name);
  std::error_code failed;
  const auto size = std::filesystem::file_size(path, failed);
  if (failed) {
    error = path + ": " + failed.message();
    return false;
  }
  if (size > kMaxDesignFileBytes) {
    error = path + ": larger than " + std::to_string(kMaxDesignFileBytes) + " bytes";
    return false;
  }
  std::string why;
  // The limit is given again because the file can grow after its size was taken.
  if (!tq::ReadWholeFile(path, text, kMaxDesignFileBytes, why)) {
    error = path + ": cannot be read (" + why + ")";
    return false;
  }
  return true;
}

bool DesignFileExists(const std::string& folder, const std::string& name) {
  std::error_code failed;
  return std::filesystem::exists(PathOf(folder, name), failed);
}

bool WriteDesignFile(const std::string& folder, const std::string& name, const std::string& text,
                     std::string& error, tq::FileMode mode) {
  const std::string path = PathOf(folder, name);
  std::string why;
  if (tq::ReplaceFile(path, text, mode, why)) return true;
  error = path + ": cannot be written (" + why + ")";
  return false;
}

bool CreateDesignFile(const std::string& folder, const std::string& name, const std::string& text,
                      bool& exists, std::string& error, tq::FileMode mode) {
  exists = false;
  const std::string path = PathOf(folder, name);
  // Written whole under a name of its own, then linked to its name: link() refuses a name
  // that exists, atomically, where a check before a rename would leave a race.
  const std::string draft = path + ".tq-draft-" + std::to_string(std::random_device()());
  std::string why;
  // The draft sits in the same folder because link() cannot cross file systems, and its name ends
  // in digits, so ListDesignFiles passes over it.
  if (!tq::ReplaceFile(draft, text, mode, why)) {
    error = path + ": cannot be written (" + why + ")";
    return false;
  }
  const bool linked = ::link(draft.c_str(), path.c_str()) == 0;
  // Kept before unlink(), which may change errno.
  const int failure = errno;
  ::unlink(draft.c_str());
  if (linked) return true;
  // The error text is filled for a taken name too; exists is what sets that case apart from other
  // failures.
  exists = failure == EEXIST;
  error = path + ": cannot be written (" + std::strerror(failure) + ")";
  return false;
}

}  // namespace tqhost
