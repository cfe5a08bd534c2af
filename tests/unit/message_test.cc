#include "commit/message.h"

#include <gtest/gtest.h>

namespace gitmsg {
namespace {

TEST(GenerateCommitTest, LaysOutBlocksInOrder) {
  struct Case {
    const char* name;
    Commit commit;
    std::string want;
  };
  const CommitType* feat = &kCommitTypes[0];
  const CommitType* fix = &kCommitTypes[1];
  const Case cases[] = {
      {"header only", {feat, "api", "add login", {}, {}, {}},
       "feat(api): add login\n\n"},
      {"all six", {fix, "ui", "s", "b", "n", "#7"},
       "fix(ui): s\n\nb\n\nBREAKING CHANGE: n\n\nCloses fix #7"},
      {"closes only", {feat, "api", "add login", {}, {}, "#3"},
       "feat(api): add login\n\nCloses fix #3"},
      {"body only", {feat, "a", "b", "long body", {}, {}},
       "feat(a): b\n\nlong body\n\n"},
      {"note only", {feat, "a", "b", {}, "gone", {}},
       "feat(a): b\n\nBREAKING CHANGE: gone\n\n"},
      {"format characters stay", {feat, "%s", "100% %d\\n", {}, {}, {}},
       "feat(%s): 100% %d\\n\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(std::get<std::string>(GenerateCommit(c.commit)), c.want);
  }
}

}  // namespace
}  // namespace gitmsg
