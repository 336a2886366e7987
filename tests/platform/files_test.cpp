// Reading a data file whole: only a regular file within its bound is read,
// and nothing else can make the read wait or grow.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

class ReadWholeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qav2_files_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  std::string write(const char* name, const std::string& text) const {
    std::ofstream(path(name), std::ios::binary) << text;
    return path(name);
  }
  // A file of `size` bytes that holds no data (a hole), so its size costs nothing.
  std::string sparse(const char* name, uint64_t size) const {
    std::ofstream(path(name), std::ios::binary).close();
    fs::resize_file(path(name), size);
    return path(name);
  }
  fs::path dir_;
};

TEST_F(ReadWholeFileTest, ReadsARegularFileUpToItsBound) {
  const FileBytes whole = ReadWholeFile(write("ten", "0123456789"), 10);
  EXPECT_EQ(whole.error, "");
  EXPECT_EQ(std::string(whole.bytes.begin(), whole.bytes.end()), "0123456789");

  const FileBytes empty = ReadWholeFile(write("empty", ""), 10);
  EXPECT_EQ(empty.error, "");
  EXPECT_TRUE(empty.bytes.empty());

  // Through a link, as a data folder made of links is read.
  fs::create_symlink(path("ten"), path("link"));
  EXPECT_EQ(ReadWholeFile(path("link"), 10).bytes.size(), 10u);
}

// Each of these is refused at once, unread: a FIFO with no writer and the
// endless devices would otherwise stall the game or fill its memory.
TEST_F(ReadWholeFileTest, RefusesAllButARegularFileWithinItsBound) {
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", path("zero"));
  fs::create_symlink("/dev/urandom", path("urandom"));
  fs::create_symlink(path("nowhere"), path("dangling"));
  fs::create_directory(path("folder"));
  write("eleven", "0123456789A");
  sparse("huge", uint64_t(1) << 40);
  const struct {
    std::string path;
    const char* error;
  } cases[] = {
      {path("fifo"), "not a regular file"},
      {path("zero"), "not a regular file"},
      {path("urandom"), "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {path("folder"), "not a regular file"},
      {path("missing"), "missing"},
      {path("dangling"), "missing"},
      {path("eleven/x"), "missing"},
      {path("eleven"), "larger than 10 bytes"},
      {path("huge"), "larger than 10 bytes"},
  };
  for (const auto& c : cases) {
    const FileBytes got = ReadWholeFile(c.path, 10);
    EXPECT_EQ(got.error, c.error) << c.path;
    EXPECT_TRUE(got.bytes.empty()) << c.path;
  }
}

// A kernel file gives its size as 0 and still has bytes: read to its end,
// and only up to the bound.
TEST_F(ReadWholeFileTest, AFileLargerThanItsStatedSizeIsStillBounded) {
  const FileBytes status = ReadWholeFile("/proc/self/status", 1 << 20);
  EXPECT_EQ(status.error, "");
  EXPECT_NE(std::string(status.bytes.begin(), status.bytes.end()).find("Name:"), std::string::npos);
  EXPECT_EQ(ReadWholeFile("/proc/self/status", 16).error, "larger than 16 bytes");
}

}  // namespace
