#include "platform/shell_quote.h"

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
