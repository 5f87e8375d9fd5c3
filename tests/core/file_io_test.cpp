// Reading files by name within a bound, and replacing files through temporary names of
// their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "file_io.h"
#include "temp_folder.h"

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own, so short names such as "f" can be reused between tests and
// listing() reports just what that test and the calls it made have left there.
class FileIo : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = tqtest::MakeTempFolder("tq-file-io-");
    // A fatal assertion here keeps the test body from running. With an empty dir_, file("f") would
    // be "/f", at the root of the file system.
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    // With an error code passed in, a failed removal is reported there instead of being thrown, so
    // cleanup can't turn a passing test into a failing one.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  std::string file(const std::string& name) const { return dir_ + "/" + name; }
  std::vector<std::string> listing() const {
    std::vector<std::string> names;
    // Directory iteration has no specified order, so a caller that expects several names must sort
    // the result before comparing.
    for (const auto& e : fs::directory_iterator(dir_))
      names.push_back(e.path().filename().string());
    return names;
  }
  std::string dir_;
};

TEST_F(FileIo, AFileIsReadOnlyWithinItsBound) {
  struct Case {
    std::size_t size;
    std::size_t bound;
    bool read;
  };
  // The bound is inclusive: 10 bytes pass a bound of 10 and 11 don't. A bound of 0 still admits an
  // empty file.
  const Case cases[] = {{0, 0, true},   {10, 10, true},       {11, 10, false},
                        {10, 0, false}, {70000, 70000, true}, {70001, 70000, false}};
  for (const Case& c : cases) {
    ASSERT_TRUE(tq::ReplaceFile(file("f"), std::string(c.size, 'x'), tq::FileMode::Binary));
    // Starting from a non-empty value lets the failing cases tell an untouched string from one
    // that was cleared.
    std::string out = "before", why;
    EXPECT_EQ(tq::ReadWholeFile(file("f"), out, c.bound, why), c.read) << c.size << " " << c.bound;
    if (c.read) {
      EXPECT_EQ(out, std::string(c.size, 'x'));
    } else {
      EXPECT_EQ(out, "before");  // untouched on failure
      EXPECT_EQ(why, "larger than " + std::to_string(c.bound) + " bytes");
    }
  }
}

TEST_F(FileIo, AHugeSparseFileIsRefusedBeforeItIsRead) {
  {
    // The inner scope closes the stream, so the header is written out before resize_file() changes
    // the length.
    std::ofstream f(file("sparse"), std::ios::binary);
    f << "Thunderquill_Object_File\n";
  }
  fs::resize_file(file("sparse"), std::uintmax_t(1) << 32);  // 4 GiB of holes
  std::string out, why;
  // The bound is 1048576 bytes against a length of 4294967296, so the refusal has to come from the
  // size alone.
  EXPECT_FALSE(tq::ReadWholeFile(file("sparse"), out, 1u << 20, why));
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(why, "larger than 1048576 bytes");
}

TEST_F(FileIo, WhatCannotBeReadSaysWhy) {
  fs::create_directory(file("folder"));
  std::string out, why;
  EXPECT_FALSE(tq::ReadWholeFile(file("missing"), out, 100, why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(tq::ReadWholeFile(file("folder"), out, 100, why));
  // Comparing with strerror() rather than a literal keeps the check independent of the C library's
  // wording.
  EXPECT_EQ(why, std::strerror(EISDIR));
}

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

TEST_F(FileIo, ALeftoverTemporaryIsNeitherUsedNorHarmed) {
  // What a run killed halfway left, or another writer has open, under names this process
  // would make next, and under the form earlier versions used.
  std::vector<std::string> leftovers = {"kept.txt.tq-new-0-0"};
  for (unsigned attempt = 0; attempt < 8; ++attempt)
    leftovers.push_back(TemporaryName(OwnProcess(), attempt));
  for (const std::string& name : leftovers)
    ASSERT_TRUE(
        tq::ReplaceFile(file(name), "someone else's half-written file", tq::FileMode::Binary));
  ASSERT_TRUE(tq::ReplaceFile(file("kept.txt"), "mine\n", tq::FileMode::Binary));
  std::string out;
  ASSERT_TRUE(tq::ReadWholeFile(file("kept.txt"), out, 100));
  EXPECT_EQ(out, "mine\n");
  for (const std::string& name : leftovers) {
    ASSERT_TRUE(tq::ReadWholeFile(file(name), out, 100)) << name;
    EXPECT_EQ(out, "someone else's half-written file");
  }
  EXPECT_EQ(listing().size(), leftovers.size() + 1);
}

TEST_F(FileIo, TemporaryNamesAreShortAndOfOneLength) {
  // The longest names the file system takes still save: the temporary is not made from them.
  // (Windows's narrow paths end at 260 characters whole, before the file system's limit.)
#ifndef _WIN32
  for (const std::size_t length : {std::size_t(246), std::size_t(250), std::size_t(255)}) {
    const std::string name(length, 'n');
    std::string why;
    EXPECT_TRUE(tq::ReplaceFile(file(name), "long", tq::FileMode::Binary, why))
        << length << ": " << why;
    std::string out;
    EXPECT_TRUE(tq::ReadWholeFile(file(name), out, 100));
    EXPECT_EQ(out, "long");
  }
#endif
  // Two writers of one name in one process: two temporaries of the one form.
  tq::FileReplacement first(file("f"), tq::FileMode::Binary),
      second(file("f"), tq::FileMode::Binary);
  std::vector<std::string> temporaries;
  for (const std::string& name : listing())
    if (name.rfind(tq::kTemporaryPrefix, 0) == 0) temporaries.push_back(name);
  ASSERT_EQ(temporaries.size(), 2u);
  EXPECT_NE(temporaries[0], temporaries[1]);
  for (const std::string& name : temporaries) {
    EXPECT_EQ(name.size(), tq::kTemporaryNameSize);
    EXPECT_EQ(name.substr(0, tq::kTemporaryNameSize - 8),
              TemporaryName(OwnProcess(), 0).substr(0, tq::kTemporaryNameSize - 8));
  }
}

TEST_F(FileIo, AFailedReplacementLeavesNoTemporaryBehind) {
  ASSERT_TRUE(tq::ReplaceFile(file("f"), "old", tq::FileMode::Binary));
  // A folder where the file's folder should be: nothing can be made inside it.
  EXPECT_FALSE(tq::ReplaceFile(file("f/inner"), "new", tq::FileMode::Binary));
  fs::create_directory(file("d"));
  // A folder already holds the name "d", so the new file can't take its place, and the temporary
  // must go on this path too.
  EXPECT_FALSE(tq::ReplaceFile(file("d"), "new", tq::FileMode::Binary));
  for (tq::Flush flush : {tq::Flush::ToDisk, tq::Flush::NotNow})
    EXPECT_TRUE(tq::ReplaceFile(file("g"), "new", tq::FileMode::Binary, flush));
  std::vector<std::string> names = listing();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"d", "f", "g"}));
}

TEST_F(FileIo, APieceByPieceReplacementIsAllOrNothing) {
  ASSERT_TRUE(tq::ReplaceFile(file("f"), "old", tq::FileMode::Binary));
  {
    // The destructor does the cleanup, so the object has to leave its scope before the folder is
    // listed.
    tq::FileReplacement abandoned(file("f"), tq::FileMode::Binary);
    EXPECT_TRUE(abandoned.write("half of "));
  }  // no commit: the old file stays and the temporary goes
  std::string out, why;
  ASSERT_TRUE(tq::ReadWholeFile(file("f"), out, 100));
  EXPECT_EQ(out, "old");
  EXPECT_EQ(listing(), std::vector<std::string>{"f"});
  {
    tq::FileReplacement whole(file("f"), tq::FileMode::Binary);
    // Pieces land in call order, and the target name shows them once commit() succeeds.
    for (const char* piece : {"one ", "two ", "three"}) EXPECT_TRUE(whole.write(piece));
    EXPECT_TRUE(whole.commit(why)) << why;
  }
  ASSERT_TRUE(tq::ReadWholeFile(file("f"), out, 100));
  EXPECT_EQ(out, "one two three");
  // Where no temporary can be made, every write and the commit fail with the reason.
  tq::FileReplacement nowhere(file("f/inner"), tq::FileMode::Binary);
  EXPECT_FALSE(nowhere.write("x"));
  EXPECT_FALSE(nowhere.commit(why));
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(listing(), std::vector<std::string>{"f"});
}

TEST_F(FileIo, TextIsWrittenInThePlatformsLineConvention) {
  ASSERT_TRUE(tq::ReplaceFile(file("t"), "a\nb\n", tq::FileMode::Text));
  std::string out;
  // The check relies on the read handing back the stored bytes unchanged: on Windows the 4
  // characters written come back as 6.
  ASSERT_TRUE(tq::ReadWholeFile(file("t"), out, 100));
#ifdef _WIN32
  EXPECT_EQ(out, "a\r\nb\r\n");
#else
  EXPECT_EQ(out, "a\nb\n");
#endif
}

}  // namespace
