/*
 * Checks that ReadWholeFile returns a file's bytes unchanged, or else an Error whose message gives
 * the failing call, the path and the reason. Each test works in its own scratch folder.
 */
#include "platform/input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "test_support.h"

namespace gitmsg {
namespace {

using test_support::ScratchDir;

TEST(ReadWholeFileTest, ReadsEveryByte) {
  ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  std::string big(3 << 20, 'x');
  for (size_t i = 0; i < big.size(); i += 4093) big[i] = '\0';
  // The third text is 6 + 2 + 1 + 4 = 13 bytes; without the explicit length it would end at the
  // NUL, after 8.
  const std::string contents[] = {"", "\n# Please enter the commit message\n",
                                  std::string("中文\r\n\0tail", 13), big};
  const std::string path = dir.path() + "/COMMIT_EDITMSG";
  for (const std::string& content : contents) {
    SCOPED_TRACE(content.size());
    // O_TRUNC matters because the path is reused: the 13-byte text follows a longer one, whose
    // tail would otherwise remain.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    close(fd);
    auto read = ReadWholeFile(path);
    ASSERT_TRUE(std::holds_alternative<std::string>(read)) << std::get<Error>(read).message;
    EXPECT_TRUE(std::get<std::string>(read) == content);
  }
}

TEST(ReadWholeFileTest, ReportsWhatFailed) {
  ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  // A folder can be opened for reading, so the error comes from read instead of open.
  ASSERT_EQ(mkdir((dir.path() + "/folder").c_str(), 0755), 0);
  struct Case {
    std::string path;
    std::string want;
  };
  const Case cases[] = {
      {dir.path() + "/missing", "open " + dir.path() + "/missing: no such file or directory"},
      {dir.path() + "/folder", "read " + dir.path() + "/folder: is a directory"},
      {dir.path() + "/folder/missing/x",
       "open " + dir.path() + "/folder/missing/x: no such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto read = ReadWholeFile(c.path);
    ASSERT_TRUE(std::holds_alternative<Error>(read));
    EXPECT_EQ(std::get<Error>(read).message, c.want);
  }
}

}  // namespace
}  // namespace gitmsg
