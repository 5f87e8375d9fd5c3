/*
 * Builds a scratch folder in which writing one named file fails in a chosen way, and later checks
 * that what stood there is untouched. The constructor makes the folder, mounts a small tmpfs for
 * the two faults that need one, then puts the fault in place. A step that fails leaves its reason
 * in skipReason_, so a place is ready only when that is empty. intact() compares against the same
 * constants and earlier bytes that the constructor wrote.
 */
#include "write_fault.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "file_io.h"

namespace tqfault {

namespace fs = std::filesystem;

namespace {

constexpr const char* kInsideDirectory = "keep.txt";
constexpr const char* kInsideText = "inside the folder that stands at the name\n";
constexpr const char* kBlockerText = "a file where a folder was wanted\n";

// Once per process: mounts made from now on are seen by this process alone and vanish with
// it, even if a test dies before unmounting. Empty when mounting is possible.
const std::string& PrivateMountsProblem() {
  static const std::string problem = []() -> std::string {
    // A new mount namespace starts as a copy whose mounts may still be shared with the old one, so
    // the second call marks the whole tree private; otherwise later mounts could spread outside
    // the process.
    if (unshare(CLONE_NEWNS) != 0)
      return std::string("no private mount namespace: ") + std::strerror(errno);
    // The source and type are not read for these calls; they are named all the same, as
    // checkers such as valgrind expect every text argument to be there.
    if (mount("none", "/", "none", MS_REC | MS_PRIVATE, nullptr) != 0)
      return std::string("mounts cannot be made private: ") + std::strerror(errno);
    return "";
  }();
  return problem;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands first so that the file is closed even after a short write, and its result counts
  // because buffered bytes may reach the disk only here.
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

// Fills the file system holding dir until it takes no more bytes.
bool FillUp(const std::string& dir) {
  std::FILE* f = std::fopen((dir + "/filler").c_str(), "wb");
  if (!f) return false;
  const std::string block(4096, 'f');
  // Flushing each block makes a full disk show at once instead of hiding in the stdio buffer. A 64
  // KiB file system holds at most 16 blocks of 4096 bytes, so the loop ends long before its bound.
  for (int i = 0; i < 1 << 20; ++i)
    if (std::fwrite(block.data(), 1, block.size(), f) != block.size() || std::fflush(f) != 0) break;
  std::fclose(f);
  // The last partial block may have gone in; what is left must not hold a file's data.
  return !WriteBytes(dir + "/probe", std::string(4096, 'p'));
}

}  // namespace

const char* FaultName(WriteFault fault) {
  switch (fault) {
    case WriteFault::DirectoryAtName:
      return "DirectoryAtName";
    case WriteFault::DevFullAtName:
      return "DevFullAtName";
    case WriteFault::SmallFullDisk:
      return "SmallFullDisk";
    case WriteFault::ReadOnlyFolder:
      return "ReadOnlyFolder";
    case WriteFault::NotAFolder:
      return "NotAFolder";
  }
  return "?";
}

std::vector<WriteFault> RelativeNameFaults() {
  return {WriteFault::DirectoryAtName, WriteFault::DevFullAtName, WriteFault::SmallFullDisk,
          WriteFault::ReadOnlyFolder};
}

std::vector<WriteFault> AllFaults() {
  std::vector<WriteFault> all = RelativeNameFaults();
  all.push_back(WriteFault::NotAFolder);
  return all;
}

FaultyPlace::FaultyPlace(WriteFault fault, const std::string& name, const std::string& earlier)
    : fault_(fault), name_(name), earlier_(earlier) {
  // mkdtemp writes the chosen name over the six X's in place, so pattern afterwards holds the real
  // folder.
  std::string pattern = (fs::temp_directory_path() / "tq-fault-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    skipReason_ = "no scratch folder";
    return;
  }
  root_ = pattern;
  dir_ = root_ + "/dir";
  std::error_code ec;
  fs::create_directory(dir_, ec);
  const bool mounts = fault == WriteFault::SmallFullDisk || fault == WriteFault::ReadOnlyFolder;
  if (mounts) {
    if (!PrivateMountsProblem().empty()) {
      skipReason_ = PrivateMountsProblem();
      return;
    }
    if (mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=64k") != 0) {
      skipReason_ = std::string("cannot mount a small file system: ") + std::strerror(errno);
      return;
    }
    // Set only after a successful mount and before the fault is set up, so the destructor unmounts
    // exactly what was mounted, even if a later step fails.
    mounted_ = true;
  }
  const std::string file = dir_ + "/" + name_;
  bool ok = true;
  switch (fault) {
    case WriteFault::DirectoryAtName:
      // The file inside keeps rmdir from clearing the name and gives intact() something to
      // compare.
      ok = fs::create_directory(file, ec) && WriteBytes(file + "/" + kInsideDirectory, kInsideText);
      break;
    case WriteFault::DevFullAtName:
      fs::create_symlink("/dev/full", file, ec);
      ok = !ec;
      break;
    case WriteFault::SmallFullDisk:
      // The earlier file has to go in first; once the disk is full there is no room for it.
      ok = WriteBytes(file, earlier_) && FillUp(dir_);
      break;
    case WriteFault::ReadOnlyFolder:
      // Written while the mount still takes writes; the remount then turns the same file system
      // read-only with the file in it.
      ok = WriteBytes(file, earlier_) &&
           mount("tmpfs", dir_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
      break;
    case WriteFault::NotAFolder:
      ok = WriteBytes(dir_ + "/blocker", kBlockerText);
      break;
  }
  if (!ok) skipReason_ = std::string("cannot set up ") + FaultName(fault);
}

FaultyPlace::~FaultyPlace() {
  // Unmounting comes before the removal, which could not delete from a read-only mount. MNT_DETACH
  // lets it succeed even while something in the folder is still in use.
  if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
  std::error_code ec;
  if (!root_.empty()) fs::remove_all(root_, ec);
}

std::string FaultyPlace::path() const {
  // The result leads through a regular file, as in dir/blocker/tquill.lwo, so opening it cannot
  // succeed.
  if (fault_ == WriteFault::NotAFolder) return dir_ + "/blocker/" + name_;
  return dir_ + "/" + name_;
}

bool FaultyPlace::intact(std::string& why) const {
  const std::string file = dir_ + "/" + name_;
  std::error_code ec;
  std::string bytes;
  switch (fault_) {
    case WriteFault::DirectoryAtName:
      if (!fs::is_directory(file, ec) ||
          !tq::ReadWholeFile(file + "/" + kInsideDirectory, bytes, 64u << 20) ||
          bytes != kInsideText) {
        why = "the folder at the name was changed";
        return false;
      }
      break;
    case WriteFault::DevFullAtName:
      if (!fs::is_symlink(file, ec) || fs::read_symlink(file, ec) != "/dev/full") {
        why = "the link at the name was changed";
        return false;
      }
      break;
    case WriteFault::NotAFolder:
      if (!tq::ReadWholeFile(dir_ + "/blocker", bytes, 64u << 20) || bytes != kBlockerText) {
        why = "the file standing where the folder was wanted was changed";
        return false;
      }
      // No look for temporary files here: the name's folder is a regular file, which can hold
      // none.
      return true;
    // The two mounted faults, which are the ones that put earlier_ at the name.
    default:
      if (!tq::ReadWholeFile(file, bytes, 64u << 20) || bytes != earlier_) {
        why = "the earlier file was lost or changed";
        return false;
      }
      break;
  }
  for (const auto& entry : fs::directory_iterator(dir_, ec)) {
    if (entry.path().filename().string().rfind(tq::kTemporaryPrefix, 0) == 0) {
      why = "a temporary file was left behind: " + entry.path().string();
      return false;
    }
  }
  return true;
}

}  // namespace tqfault
