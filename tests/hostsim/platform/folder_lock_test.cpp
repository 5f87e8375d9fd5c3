// The folder lock: what stands at the lock's name is never followed, written or truncated; a
// link or a file that is not a lock is refused with why; the lock of a run that ended is taken
// over with a note, by one run only when several find it at once.
#include "folder_lock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "file_io.h"
#include "temp_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace tqhost {
namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(tq::ReadWholeFile(path, bytes, 1u << 20)) << path;
  return bytes;
}

std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Something other than a lock file at the lock's name; false when the system cannot make it.
struct Foreign {
  const char* name;
  const char* what;  // as the refusal names it
  bool (*plant)(const std::string& lock, const std::string& victim);
};

bool Link(const std::string& lock, const std::string& target) {
  std::error_code failed;
  fs::create_symlink(target, lock, failed);
  return !failed;
}

const Foreign kForeign[] = {
    {"link to a file", "link",
     [](const std::string& lock, const std::string& victim) { return Link(lock, victim); }},
    {"dangling link", "link",
     [](const std::string& lock, const std::string& victim) {
       return Link(lock, victim + ".missing");
     }},
    {"folder", "a folder",
     [](const std::string& lock, const std::string&) { return fs::create_directory(lock); }},
    {"text file", "does not hold a process id",
     [](const std::string& lock, const std::string&) {
       return tq::ReplaceFile(lock, "PRECIOUS\n", tq::FileMode::Binary);
     }},
    {"empty file", "does not hold a process id",
     [](const std::string& lock, const std::string&) {
       return tq::ReplaceFile(lock, "", tq::FileMode::Binary);
     }},
#ifndef _WIN32
    {"pipe", "not a regular file",
     [](const std::string& lock, const std::string&) { return mkfifo(lock.c_str(), 0644) == 0; }},
#endif
};

TEST(FolderLock, WhatIsNotALockFileIsRefusedAndLeftAsItIs) {
  for (const Foreign& c : kForeign) {
    SCOPED_TRACE(c.name);
    tqtest::TempFolder folder;
    fs::create_directory(folder.file("o"));
    const std::string lock = folder.file("o/") + kFolderLockName, victim = folder.file("victim");
    ASSERT_TRUE(tq::ReplaceFile(victim, "PRECIOUS\n", tq::FileMode::Binary));
    if (!c.plant(lock, victim)) {
      std::printf("skipped %s: the system cannot make one here\n", c.name);
      continue;
    }
    const fs::file_status before = fs::symlink_status(lock);
    {
      const FolderLock refused(folder.file("o"), std::chrono::milliseconds(0));
      EXPECT_EQ(refused.state(), FolderLock::State::Foreign) << refused.message();
      EXPECT_NE(refused.message().find(lock + " is "), std::string::npos) << refused.message();
      EXPECT_NE(refused.message().find(c.what), std::string::npos) << refused.message();
      EXPECT_NE(refused.message().find("not a thunderquill lock file"), std::string::npos);
    }
    EXPECT_EQ(Read(victim), "PRECIOUS\n");
    EXPECT_EQ(fs::symlink_status(lock).type(), before.type());
    EXPECT_EQ(Listing(folder.file("o")), std::vector<std::string>{kFolderLockName});
    EXPECT_FALSE(fs::exists(victim + ".missing"));
  }
}

// A lock file whose run ended without removing it (killed on POSIX, where the file stays but
// the system lets go of its lock; on Windows it stays only after a crash of the system).
void PlantStale(const std::string& folder) {
  ASSERT_TRUE(tq::ReplaceFile(folder + "/" + kFolderLockName, "999999", tq::FileMode::Binary));
}

TEST(FolderLock, TheLockOfARunThatEndedIsTakenOverWithANote) {
  tqtest::TempFolder folder;
  PlantStale(folder.path());
  {
    const FolderLock lock(folder.path(), std::chrono::milliseconds(0));
    ASSERT_EQ(lock.state(), FolderLock::State::Held) << lock.message();
    EXPECT_EQ(lock.note(), folder.file(kFolderLockName) +
                               " was left by thunderquill run pid 999999, which has ended; "
                               "taken over");
#ifndef _WIN32  // a held lock cannot be opened to be read there
    EXPECT_NE(Read(folder.file(kFolderLockName)), "999999");
#endif
    EXPECT_EQ(Listing(folder.path()), std::vector<std::string>{kFolderLockName});
    const FolderLock second(folder.path(), std::chrono::milliseconds(0));
    EXPECT_EQ(second.state(), FolderLock::State::InUse) << second.message();
    EXPECT_TRUE(second.note().empty());
  }
  EXPECT_TRUE(Listing(folder.path()).empty());
}

TEST(FolderLock, RunsFindingOneStaleLockAtOnceEndWithOneHolder) {
  constexpr int kRuns = 8;
  for (int round = 0; round < 20; ++round) {
    tqtest::TempFolder folder;
    PlantStale(folder.path());
    std::vector<std::unique_ptr<FolderLock>> locks(kRuns);
    std::atomic<int> ready{0};
    std::vector<std::thread> runs;
    for (int i = 0; i < kRuns; ++i)
      runs.emplace_back([&, i] {
        ++ready;
        while (ready < kRuns) std::this_thread::yield();
        locks[i] = std::make_unique<FolderLock>(folder.path(), std::chrono::milliseconds(0));
      });
    for (std::thread& run : runs) run.join();
    int held = 0;
    for (const auto& lock : locks) {
      if (lock->state() == FolderLock::State::Held)
        ++held;
      else
        EXPECT_EQ(lock->state(), FolderLock::State::InUse) << lock->message();
    }
    ASSERT_EQ(held, 1) << "round " << round;
    EXPECT_EQ(Listing(folder.path()), std::vector<std::string>{kFolderLockName});
  }
}

}  // namespace
}  // namespace tqhost
