#include <gtest/gtest.h>

#include "harness.h"

namespace gitmsg::e2e {
namespace {

TEST(CommitE2E, TypicalRunMakesTheCommit) {
  TempRepo repo;
  repo.Stage("a.txt", "a\n");
  RunResult result = repo.RunGitMsg({}, "1\napi\nadd login\n\n\n#3\n");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(repo.Git({"log", "-1", "--format=%B"}), "feat(api): add login\n\nCloses fix #3\n\n");
  EXPECT_TRUE(repo.LeftoverMessageFiles().empty());
}

}  // namespace
}  // namespace gitmsg::e2e
