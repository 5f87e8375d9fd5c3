// WriteFault: the ways a file the modules write can fail to be written, each set up around a
// good earlier file (or whatever stands at the name) that must survive the attempt. A
// FaultyPlace prepares one fault for one file name in a scratch folder of its own: dir() is
// the folder the file goes to, path() the full name to write, and intact() tells whether
// what stood there before is still there unchanged.
//
// Tests run as root, where permissions stop nothing, so an unwritable folder is a read-only
// file system and a full disk a 64 KiB one filled up, each mounted in a private mount
// namespace of the test process; where mounting is not allowed those faults are skipped.
// (Writers make their temporary files under new names of their own, so no link planted
// beforehand can stand for a full disk.)
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tqfault {

enum class WriteFault {
  DirectoryAtName,  // a folder (holding a file) stands at the file's name
  DevFullAtName,    // the name is a link to /dev/full
  SmallFullDisk,    // the folder is a 64 KiB file system, already full
  ReadOnlyFolder,   // the folder is a read-only file system
  NotAFolder,       // the file's folder is a regular file (only for full names)
};

const char* FaultName(WriteFault fault);
// Names the fault in test output.
inline void PrintTo(WriteFault fault, std::ostream* out) {
  *out << FaultName(fault);
}
// The faults that apply to a file named relative to the current folder, and to full names.
std::vector<WriteFault> RelativeNameFaults();
std::vector<WriteFault> AllFaults();

class FaultyPlace {
 public:
  // Sets up the fault for a file called name, with earlier holding the good earlier file's
  // bytes where the fault leaves room for one. Check ready() (or skipReason()).
  FaultyPlace(WriteFault fault, const std::string& name, const std::string& earlier);
  ~FaultyPlace();
  FaultyPlace(const FaultyPlace&) = delete;
  FaultyPlace& operator=(const FaultyPlace&) = delete;

  bool ready() const { return skipReason_.empty(); }
  const std::string& skipReason() const { return skipReason_; }

  const std::string& dir() const { return dir_; }
  std::string path() const;
  // What stood at the name stands there still, unchanged, and no temporary file is left.
  bool intact(std::string& why) const;

 private:
  WriteFault fault_;
  std::string root_;
  std::string dir_;
  std::string name_;
  std::string earlier_;
  bool mounted_ = false;
  std::string skipReason_;
};

}  // namespace tqfault
