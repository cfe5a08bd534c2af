// -S through a real git that signs with a throwaway SSH key made for each
// test, checked by git's own verification against an allowed-signers file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"

namespace gitmsg::e2e {
namespace {

const char kAnswers[] = "1\napi\nadd login\n\n\n#3\n";

// "G" for a good signature, "N" for none, as git's %G? reports them.
std::string SignatureStatus(const TempRepo& repo) {
  return repo.Git({"log", "-1", "--format=%G?"});
}

TEST(SigningE2E, SignedCommitVerifiesWithTheKey) {
  TempRepo repo;
  std::string fingerprint = SetUpSigning(repo);
  repo.Stage("a.txt", "a\n");

  RunResult result = repo.RunGitMsg({"-S"}, kAnswers);
  EXPECT_EQ(result.exit_code, 0) << result.out;
  EXPECT_EQ(result.err, "");
  EXPECT_NE(result.out.find(AllQuestionsOnce() + "[main (root-commit) "), std::string::npos)
      << result.out;
  EXPECT_EQ(repo.Git({"log", "-1", "--format=%B"}), "feat(api): add login\n\nCloses fix #3\n\n");

  RunOptions verify;
  verify.args = {"verify-commit", "HEAD"};
  verify.cwd = repo.path();
  verify.env = repo.Env();
  RunResult verified = e2e::Run("/usr/bin/git", verify);
  EXPECT_EQ(verified.exit_code, 0) << verified.err;
  EXPECT_NE(verified.err.find("Good \"git\" signature for committer@example.com with ED25519 key " +
                              fingerprint),
            std::string::npos)
      << verified.err;
  EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
}

// A signing key is configured in every case; only -S makes git use it.
TEST(SigningE2E, OnlyTheSignFlagSigns) {
  struct Case {
    std::vector<std::string> args;
    bool commit_first;
    std::string want_status;
    std::string want_count;
  } cases[] = {
      {{}, false, "N\n", "1\n"},
      {{"-S=false"}, false, "N\n", "1\n"},
      {{"-amend", "-S"}, true, "G\n", "1\n"},
      {{"-S", "-amend"}, true, "G\n", "1\n"},
      {{"-amend"}, true, "N\n", "1\n"},
      {{"-S"}, true, "G\n", "2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    TempRepo repo;
    SetUpSigning(repo);
    repo.Stage("a.txt", "a\n");
    if (c.commit_first) {
      repo.Git({"commit", "-q", "-m", "unsigned"});
      repo.Stage("b.txt", "b\n");
    }
    RunResult result = repo.RunGitMsg(c.args, kAnswers);
    EXPECT_EQ(result.exit_code, 0) << result.out;
    EXPECT_EQ(SignatureStatus(repo), c.want_status);
    EXPECT_EQ(repo.Git({"rev-list", "--count", "HEAD"}), c.want_count);
    EXPECT_EQ(repo.Git({"log", "-1", "--format=%s"}), "feat(api): add login\n");
  }
}

// Git cannot sign: its explanation is shown, its status is the run's, no
// commit is made, and the message is kept for a signed try.
TEST(SigningE2E, MissingKeyLeavesNoCommit) {
  TempRepo repo;
  SetUpSigning(repo);
  repo.Git({"config", "user.signingkey", repo.home() + "/no_such_key"});
  repo.Stage("a.txt", "a\n");

  RunResult result = repo.RunGitMsg({"-S"}, kAnswers);
  EXPECT_EQ(result.exit_code, 128);
  EXPECT_EQ(result.err,
            "hint: the message is kept in .git/COMMIT_EDITMSG\n"
            "hint: to commit it: git commit -S -F .git/COMMIT_EDITMSG\n");
  EXPECT_EQ(result.out.compare(0, AllQuestionsOnce().size(), AllQuestionsOnce()), 0);
  EXPECT_NE(result.out.find("no_such_key"), std::string::npos) << result.out;
  const std::string tail = "fatal: failed to write commit object\n";
  ASSERT_GE(result.out.size(), tail.size());
  EXPECT_EQ(result.out.substr(result.out.size() - tail.size()), tail);

  RunOptions head;
  head.args = {"rev-parse", "--verify", "-q", "HEAD"};
  head.cwd = repo.path();
  head.env = repo.Env();
  EXPECT_NE(e2e::Run("/usr/bin/git", head).exit_code, 0) << "a commit was made";
  EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
}

}  // namespace
}  // namespace gitmsg::e2e
