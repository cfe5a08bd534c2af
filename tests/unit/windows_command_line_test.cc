#include "text/windows_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gitmsg {
namespace {

TEST(WindowsCommandLineTest, QuotesWhatTheSplitWouldChange) {
  struct Case {
    std::string word;
    std::string want;  // the word as it stands after "git "
  };
  const Case cases[] = {
      {"commit", "commit"},
      {"-F", "-F"},
      {R"(C:\Temp\git_commit_42)", R"(C:\Temp\git_commit_42)"},
      // Backslashes without a quote after them mean themselves.
      {R"(a\\b\)", R"(a\\b\)"},
      {"", R"("")"},
      {"a b", R"("a b")"},
      {"a\tb", "\"a\tb\""},
      {"a\nb", "\"a\nb\""},
      {"a\vb", "\"a\vb\""},
      {R"(a"b)", R"("a\"b")"},
      {R"(")", R"("\"")"},
      // A run of backslashes before a quote, or before the closing one, is
      // doubled.
      {R"(a\"b)", R"("a\\\"b")"},
      {R"(a\\"b)", R"("a\\\\\"b")"},
      {R"(C:\Program Files\)", R"("C:\Program Files\\")"},
      {R"(C:\My Temp\\)", R"("C:\My Temp\\\\")"},
      {R"(C:\My Temp\a\b)", R"("C:\My Temp\a\b")"},
      {"C:\\临时 文件\\git_commit_7", "\"C:\\临时 文件\\git_commit_7\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(WindowsCommandLine({"git", c.word}), "git " + c.want);
  }
}

TEST(WindowsCommandLineTest, JoinsGitsWordsWithSingleSpaces) {
  EXPECT_EQ(WindowsCommandLine({"git", "commit", "--amend", "-S", "-F",
                                R"(C:\Users\Zhang San\AppData\Local\Temp\git_commit_9)"}),
            R"(git commit --amend -S -F "C:\Users\Zhang San\AppData\Local\Temp\git_commit_9")");
  EXPECT_EQ(WindowsCommandLine({"", "x"}), R"("" x)");
  EXPECT_EQ(WindowsCommandLine({}), "");
}

}  // namespace
}  // namespace gitmsg
