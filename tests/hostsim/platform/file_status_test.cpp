// Reading the module's object file and its status through one handle: the bytes and the
// status are of one file, the size bound holds before and while reading, and what is not a
// regular file is refused with the system's reason, leaving the caller's bytes as they were.
#include "file_status.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "file_io.h"
#include "temp_folder.h"

namespace tqhost {
namespace {

namespace fs = std::filesystem;

class ReadFileWithStatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = tqtest::MakeTempFolder("tq_file_status_");
    ASSERT_FALSE(root_.empty());
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  std::string file(const std::string& name) const { return (fs::path(root_) / name).string(); }
  std::string root_;
};

TEST_F(ReadFileWithStatusTest, TheBytesAndTheStatusAreOfTheSameFile) {
  const std::string path = file("a.lwo");
  ASSERT_TRUE(tq::ReplaceFile(path, "FORM then more", tq::FileMode::Binary));
  std::string bytes, why;
  const std::optional<FileStatus> s = ReadFileWithStatus(path, bytes, 64, why);
  ASSERT_TRUE(s) << why;
  EXPECT_EQ(bytes, "FORM then more");
  EXPECT_EQ(s->size, bytes.size());
  // Read again unchanged: the same file to the host.
  const std::optional<FileStatus> again = ReadFileWithStatus(path, bytes, 64, why);
  ASSERT_TRUE(again) << why;
  EXPECT_TRUE(again->sameFileAs(*s));

  // Replaced by another file of the same length: a new file to the host.
  ASSERT_TRUE(tq::ReplaceFile(path, "FORM then MORE", tq::FileMode::Binary));
  const std::optional<FileStatus> next = ReadFileWithStatus(path, bytes, 64, why);
  ASSERT_TRUE(next) << why;
  EXPECT_FALSE(next->sameFileAs(*s));
  EXPECT_EQ(bytes, "FORM then MORE");
}

TEST_F(ReadFileWithStatusTest, WhatCannotBeTakenIsRefusedAndTheBytesStay) {
  ASSERT_TRUE(tq::ReplaceFile(file("exact.lwo"), std::string(16, 'x'), tq::FileMode::Binary));
  ASSERT_TRUE(tq::ReplaceFile(file("over.lwo"), std::string(17, 'x'), tq::FileMode::Binary));
  ASSERT_TRUE(tq::ReplaceFile(file("empty.lwo"), "", tq::FileMode::Binary));
  fs::create_directory(file("folder.lwo"));
  struct Case {
    const char* name;
    bool taken;
    const char* why;  // part of the reason when refused
  };
  const Case cases[] = {
      {"exact.lwo", true, ""},
      {"empty.lwo", true, ""},
      {"over.lwo", false, "larger than 16 bytes"},
      {"missing.lwo", false, ""},
      {"folder.lwo", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = "kept", why;
    const std::optional<FileStatus> s = ReadFileWithStatus(file(c.name), bytes, 16, why);
    EXPECT_EQ(bool(s), c.taken);
    if (c.taken) {
      EXPECT_EQ(s->size, bytes.size());
    } else {
      EXPECT_EQ(bytes, "kept");
      EXPECT_FALSE(why.empty());
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
  }
}

#ifndef _WIN32
// A pipe at the name is refused at once instead of waited on for a writer.
TEST_F(ReadFileWithStatusTest, APipeIsRefusedWithoutWaiting) {
  const std::string path = file("pipe.lwo");
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  std::string bytes, why;
  EXPECT_FALSE(ReadFileWithStatus(path, bytes, 64, why));
  EXPECT_EQ(why, "not a regular file");
}
#endif

}  // namespace
}  // namespace tqhost
