// Claims on part of a folder: claims that do not clash stand side by side, one that clashes
// is refused with the reason its test gives, a run that wants the whole folder waits while a
// claim stands, the claim of a run that ended is taken away, and runs claiming at once are
// kept apart by the folder's lock.
#include "folder_claim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "file_io.h"
#include "temp_folder.h"

namespace tqhost {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Clashes with a live claim whose terms are the same as ours.
ClaimClash SameTerms(const std::string& ours) {
  return [ours](const LiveClaim& theirs) {
    return theirs.terms == ours ? "both write " + ours + " (pid " + theirs.pid + ")" : "";
  };
}

std::string Pid() {
  const std::string name = fs::path(tq::TemporaryNameBeside("x")).filename().string();
  // The temporary's name holds the process id in hex.
  return std::to_string(
      std::stoul(name.substr(std::string(tq::kTemporaryPrefix).size(), 8), nullptr, 16));
}

TEST(FolderClaim, ClaimsThatDoNotClashShareTheFolderAndOneThatDoesIsRefused) {
  tqtest::TempFolder folder;
  {
    const FolderClaim a(folder.path(), "writing a", "a", SameTerms("a"), milliseconds(0));
    const FolderClaim b(folder.path(), "writing b", "b", SameTerms("b"), milliseconds(0));
    ASSERT_EQ(a.state(), FolderClaim::State::Held) << a.message();
    ASSERT_EQ(b.state(), FolderClaim::State::Held) << b.message();
    const FolderClaim again(folder.path(), "writing a", "a", SameTerms("a"), milliseconds(0));
    EXPECT_EQ(again.state(), FolderClaim::State::Clashes);
    EXPECT_EQ(again.message(), "both write a (pid " + Pid() + ")");
    // Two claims, and the folder's own lock let go of.
    const std::vector<std::string> names = Listing(folder.path());
    ASSERT_EQ(names.size(), 2u);
    for (const std::string& name : names) EXPECT_EQ(name.rfind(kClaimPrefix, 0), 0u) << name;

    // The whole folder waits for the claims, then names one of them.
    const FolderLock whole(folder.path(), milliseconds(200));
    EXPECT_EQ(whole.state(), FolderLock::State::InUse);
    EXPECT_NE(
        whole.message().find("is in use by another thunderquill run (pid " + Pid() + ", writing "),
        std::string::npos)
        << whole.message();
  }
  EXPECT_TRUE(Listing(folder.path()).empty());
  const FolderLock whole(folder.path(), milliseconds(0));
  EXPECT_EQ(whole.state(), FolderLock::State::Held) << whole.message();
  const FolderClaim blocked(folder.path(), "writing a", "a", SameTerms("a"), milliseconds(0));
  EXPECT_EQ(blocked.state(), FolderClaim::State::InUse) << blocked.message();
}

TEST(FolderClaim, TheClaimOfARunThatEndedIsTakenAwayWithANote) {
  tqtest::TempFolder folder;
  // Left by a killed run (POSIX keeps the file but lets go of its lock; Windows keeps it only
  // after a crash of the system).
  const std::string left = folder.file(std::string(kClaimPrefix) + "000f423f-00000001");
  ASSERT_TRUE(tq::ReplaceFile(left, "999999\nwriting a\na", tq::FileMode::Binary));
  const FolderClaim a(folder.path(), "writing a", "a", SameTerms("a"), milliseconds(0));
  ASSERT_EQ(a.state(), FolderClaim::State::Held) << a.message();
  ASSERT_EQ(a.notes().size(), 1u);
  EXPECT_EQ(a.notes()[0], left +
                              " was left by thunderquill run pid 999999, which has ended; "
                              "taken over");
  EXPECT_FALSE(fs::exists(left));
}

TEST(FolderClaim, AWholeFolderLockTakesAwayTheClaimOfARunThatEndedWithANote) {
  tqtest::TempFolder folder;
  const std::string left = folder.file(std::string(kClaimPrefix) + "000f423f-00000002");
  ASSERT_TRUE(tq::ReplaceFile(left, "999999\nwriting b\nb", tq::FileMode::Binary));
  const FolderLock whole(folder.path(), milliseconds(0));
  ASSERT_EQ(whole.state(), FolderLock::State::Held) << whole.message();
  EXPECT_EQ(whole.note(), left +
                              " was left by thunderquill run pid 999999, which has ended; "
                              "taken over");
  EXPECT_FALSE(fs::exists(left));
}

TEST(FolderClaim, SomethingElseAtAClaimsNameIsRefusedAndLeftAlone) {
  tqtest::TempFolder folder;
  const std::string other = folder.file(std::string(kClaimPrefix) + "mine");
  ASSERT_TRUE(tq::ReplaceFile(other, "PRECIOUS\n", tq::FileMode::Binary));
  const FolderClaim a(folder.path(), "writing a", "a", SameTerms("a"), milliseconds(0));
  EXPECT_EQ(a.state(), FolderClaim::State::Foreign);
  EXPECT_NE(a.message().find("does not hold a process id"), std::string::npos) << a.message();
  std::string bytes;
  ASSERT_TRUE(tq::ReadWholeFile(other, bytes, 64));
  EXPECT_EQ(bytes, "PRECIOUS\n");
  EXPECT_EQ(Listing(folder.path()), std::vector<std::string>{std::string(kClaimPrefix) + "mine"});
}

TEST(FolderClaim, RunsClaimingTheSameFilesAtOnceEndWithOneHolder) {
  constexpr int kRuns = 8;
  for (int round = 0; round < 10; ++round) {
    tqtest::TempFolder folder;
    std::vector<std::unique_ptr<FolderClaim>> claims(kRuns);
    std::atomic<int> ready{0};
    std::vector<std::thread> runs;
    for (int i = 0; i < kRuns; ++i)
      runs.emplace_back([&, i] {
        ++ready;
        while (ready < kRuns) std::this_thread::yield();
        claims[i] = std::make_unique<FolderClaim>(folder.path(), "writing a", "a", SameTerms("a"),
                                                  milliseconds(5000));
      });
    for (std::thread& run : runs) run.join();
    int held = 0;
    for (const auto& claim : claims) {
      if (claim->state() == FolderClaim::State::Held)
        ++held;
      else
        EXPECT_EQ(claim->state(), FolderClaim::State::Clashes) << claim->message();
    }
    ASSERT_EQ(held, 1) << "round " << round;
  }
}

}  // namespace
}  // namespace tqhost
