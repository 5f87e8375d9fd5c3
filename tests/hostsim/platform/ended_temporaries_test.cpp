// Sweeping a folder of the temporaries that writers killed midway left: only regular files of
// the temporaries' exact form, of processes that have ended and that no writer holds.
#include "ended_temporaries.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "file_io.h"
#include "temp_folder.h"

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace tqhost {
namespace {

namespace fs = std::filesystem;

// A temporary's name as a process of that id makes it.
std::string TemporaryName(unsigned pid, unsigned attempt) {
  char name[64];
  std::snprintf(name, sizeof name, "%s%08x-%08x", tq::kTemporaryPrefix, pid, attempt);
  return name;
}

unsigned OwnProcess() {
#ifdef _WIN32
  return unsigned(_getpid());
#else
  return unsigned(getpid());
#endif
}

// No process has this id: above Linux's largest and not a Windows one in use.
constexpr unsigned kEndedProcess = 0x7ffffff0;

class EndedTemporaries : public ::testing::Test {
 protected:
  std::string file(const std::string& name) const { return folder_.file(name); }
  std::vector<std::string> listing() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_.path()))
      names.push_back(e.path().filename().string());
    return names;
  }
  tqtest::TempFolder folder_;
  const std::string& dir_ = folder_.path();
};

TEST_F(EndedTemporaries, OnlyTheTemporariesOfEndedProcessesAreSwept) {
  struct Entry {
    std::string name;
    enum { File, Folder, Link } kind;
    bool swept;
  };
  const Entry entries[] = {
      {TemporaryName(kEndedProcess, 0), Entry::File, true},
      {TemporaryName(kEndedProcess, 0xabcdef12), Entry::File, true},
      {TemporaryName(OwnProcess(), 0x7fffffff), Entry::File, false},  // a running process's
      {TemporaryName(kEndedProcess, 1), Entry::Folder, false},
      {TemporaryName(kEndedProcess, 2), Entry::Link, false},
      {TemporaryName(0, 3), Entry::File, false},           // no process
      {TemporaryName(0xffffffff, 3), Entry::File, false},  // all processes, to kill()
      {TemporaryName(kEndedProcess, 4).substr(1), Entry::File, false},
      {TemporaryName(kEndedProcess, 4) + "0", Entry::File, false},
      {"x" + TemporaryName(kEndedProcess, 4), Entry::File, false},
      {TemporaryName(kEndedProcess, 4).substr(0, 24) + "G", Entry::File, false},
      {TemporaryName(kEndedProcess, 4).substr(0, 24) + "A", Entry::File, false},
      {"kept.txt.tq-new-7ffffff0-0", Entry::File, false},
  };
  ASSERT_TRUE(tq::ReplaceFile(file("victim"), "PRECIOUS", tq::FileMode::Binary));
  std::vector<const Entry*> made;
  std::size_t expected = 0;
  for (const Entry& e : entries) {
    std::error_code ec;
    if (e.kind == Entry::File) {
      ASSERT_TRUE(tq::ReplaceFile(file(e.name), "x", tq::FileMode::Binary));
    } else if (e.kind == Entry::Folder) {
      fs::create_directory(file(e.name));
    } else {
      fs::create_symlink(file("victim"), file(e.name), ec);
      if (ec) continue;  // no links here
    }
    made.push_back(&e);
    expected += e.swept;
  }
  EXPECT_EQ(RemoveEndedTemporaries(dir_), expected);
  for (const Entry* e : made)
    EXPECT_EQ(fs::exists(fs::symlink_status(file(e->name))), !e->swept) << e->name;
  EXPECT_EQ(listing().size(), made.size() + 1 - expected);
  std::string out;
  ASSERT_TRUE(tq::ReadWholeFile(file("victim"), out, 100));
  EXPECT_EQ(out, "PRECIOUS");
  EXPECT_EQ(RemoveEndedTemporaries(file("missing")), 0u);
}

#ifndef _WIN32
TEST_F(EndedTemporaries, ATemporaryAWriterHoldsIsNeverSwept) {
  // A writer whose process this one cannot see (another pid namespace sharing the folder)
  // still holds its temporary's lock.
  tq::FileReplacement writing(file("f"), tq::FileMode::Binary);
  ASSERT_TRUE(writing.write("half"));
  std::string temporary;
  for (const std::string& name : listing()) temporary = name;
  fs::rename(file(temporary), file(TemporaryName(kEndedProcess, 9)));
  EXPECT_EQ(RemoveEndedTemporaries(dir_), 0u);
  EXPECT_EQ(listing(), std::vector<std::string>{TemporaryName(kEndedProcess, 9)});
}
#endif

}  // namespace
}  // namespace tqhost
