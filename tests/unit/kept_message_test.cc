#include "commit/kept_message.h"

#include <gtest/gtest.h>

namespace gitmsg {
namespace {

TEST(KeptMessageHintTest, NamesTheFileAndTheCommandThatCommitsIt) {
  struct Case {
    std::string path;
    bool amend;
    bool sign;
    std::string want;
  };
  const Case cases[] = {
      {".git/COMMIT_EDITMSG", false, false,
       "hint: the message is kept in .git/COMMIT_EDITMSG\n"
       "hint: to commit it: git commit -F .git/COMMIT_EDITMSG\n"},
      {".git/COMMIT_EDITMSG", true, false,
       "hint: the message is kept in .git/COMMIT_EDITMSG\n"
       "hint: to commit it: git commit --amend -F .git/COMMIT_EDITMSG\n"},
      {".git/COMMIT_EDITMSG", false, true,
       "hint: the message is kept in .git/COMMIT_EDITMSG\n"
       "hint: to commit it: git commit -S -F .git/COMMIT_EDITMSG\n"},
      {"/home/o'neil/my repo/.git/COMMIT_EDITMSG", true, true,
       "hint: the message is kept in '/home/o'\\''neil/my repo/.git/COMMIT_EDITMSG'\n"
       "hint: to commit it: git commit --amend -S -F "
       "'/home/o'\\''neil/my repo/.git/COMMIT_EDITMSG'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + (c.amend ? " amend" : "") + (c.sign ? " sign" : ""));
    EXPECT_EQ(KeptMessageHint(c.path, c.amend, c.sign), c.want);
  }
}

}  // namespace
}  // namespace gitmsg
