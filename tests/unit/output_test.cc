/*
 * Checks WriteWholeFile against real files in a scratch folder: the bytes written, the mode a new
 * or existing file ends up with, and the false result when writing is impossible.
 */
#include "platform/output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace gitmsg {
namespace {

TEST(WriteWholeFileTest, CreatesWithTheUmaskOrReplacesTheContents) {
  test_support::ScratchDir dir;
  const std::string path = dir.path() + "/COMMIT_EDITMSG";
  mode_t old_mask = umask(027);
  // EXPECT rather than ASSERT, which would return before the process-wide umask is put back. The
  // explicit length 8 keeps the bytes after the NUL.
  EXPECT_TRUE(WriteWholeFile(path, std::string("new\0file", 8)));
  umask(old_mask);
  EXPECT_EQ(test_support::ReadFile(path), std::string("new\0file", 8));
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  // 0666 less 027 is 0640; the mask 07777 drops the file type bits.
  EXPECT_EQ(status.st_mode & 07777, 0640u);

  // A longer file is cut to the new bytes; its mode stays.
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  // Long contents first, so that a write without truncation would leave 9995 x's after "short".
  ASSERT_TRUE(WriteWholeFile(path, std::string(10000, 'x')));
  EXPECT_TRUE(WriteWholeFile(path, "short"));
  EXPECT_EQ(test_support::ReadFile(path), "short");
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
}

// The umask 027 above hides the write bits that tell 0666 from 0644.
TEST(WriteWholeFileTest, NewFileHasMode0666LessTheUmask) {
  struct Case {
    mode_t umask;
    mode_t want_mode;
  };
  const Case cases[] = {{002, 0664}, {0, 0666}, {022, 0644}, {077, 0600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.umask);
    test_support::ScratchDir dir;
    const std::string path = dir.path() + "/COMMIT_EDITMSG";
    mode_t old_mask = umask(c.umask);
    EXPECT_TRUE(WriteWholeFile(path, "m"));
    umask(old_mask);
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, c.want_mode);
  }
}

TEST(WriteWholeFileTest, FailsWhereNoFileCanBe) {
  test_support::ScratchDir dir;
  ASSERT_EQ(mkdir((dir.path() + "/folder").c_str(), 0755), 0);
  EXPECT_FALSE(WriteWholeFile(dir.path() + "/folder", "m"));
  EXPECT_FALSE(WriteWholeFile(dir.path() + "/missing/COMMIT_EDITMSG", "m"));
  // Opening /dev/full succeeds and writing to it fails for lack of space, so this failure appears
  // only after the open.
  EXPECT_FALSE(WriteWholeFile("/dev/full", "m"));
}

}  // namespace
}  // namespace gitmsg
