#include "text/shell_quote.h"

#include <gtest/gtest.h>

namespace gitmsg {
namespace {

TEST(ShellQuoteTest, QuotesOnlyWhatAShellWouldReadOtherwise) {
  struct Case {
    std::string word;
    std::string want;
  };
  const Case cases[] = {
      {".git/COMMIT_EDITMSG", ".git/COMMIT_EDITMSG"},
      {"../../.git/COMMIT_EDITMSG", "../../.git/COMMIT_EDITMSG"},
      {"/srv/a-b_c+d:e,f@g%h/Z9", "/srv/a-b_c+d:e,f@g%h/Z9"},
      // Every plain character at once, the ends of each range included.
      {"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+:,@%",
       "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+:,@%"},
      // Unquoted, a shell would read another user's home folder.
      {"~root/COMMIT_EDITMSG", "'~root/COMMIT_EDITMSG'"},
      {"~", "'~'"},
      // The neighbours of the plain ranges, each the only special character.
      {"a`b", "'a`b'"},
      {"a{b", "'a{b'"},
      {"A[B", "'A[B'"},
      {"my repo/x", "'my repo/x'"},
      {"it's", "'it'\\''s'"},
      {"''", "''\\'''\\'''"},
      {"$HOME/`id`/*?[a]~#!&;|<>(){}\"\\", "'$HOME/`id`/*?[a]~#!&;|<>(){}\"\\'"},
      {"tab\there", "'tab\there'"},
      {"line\nbreak", "'line\nbreak'"},
      {"仓库/COMMIT_EDITMSG", "'仓库/COMMIT_EDITMSG'"},
      {"", "''"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(ShellQuote(c.word), c.want);
  }
}

}  // namespace
}  // namespace gitmsg
