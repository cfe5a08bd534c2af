// Running out of memory under a limit on the address space: for a long
// answer, for the message made of the answers, and for git's output. Each
// ends with one line on standard output, status 1, nothing on standard
// error and no message file left; git is not started unless it already was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"

namespace gitmsg::e2e {
namespace {

constexpr rlim_t kMiB = rlim_t{1} << 20;

// AddressSanitizer reserves terabytes of address space at start, so a
// sanitized git-msg cannot run under any limit that would show the fault.
constexpr const char* kSanitized =
    "the sanitized binary cannot start under RLIMIT_AS: AddressSanitizer "
    "reserves far more address space than the limit";

TEST(MemoryE2E, AnswersOrAMessageTooLargeForMemoryEndTheRunBeforeGit) {
  if (GIT_MSG_SANITIZED) GTEST_SKIP() << kSanitized;
  const std::string answer(128 * kMiB, 'b');
  const std::string half(32 * kMiB, 'n');
  const std::string up_to_body = Catalogue() + Asked(kTypeQuestion) +
                                 Asked(kScopeQuestion) + Asked(kSubjectQuestion) +
                                 Asked(kBodyQuestion);
  struct Case {
    const char* name;
    Stream stdin_stream;
    std::string input;
    rlim_t limit;
    std::string want;  // all of standard output
  };
  // The limits leave tens of MiB on either side of what each step needs: a
  // 32 MiB answer read from a file takes room for all that is left, the
  // message as much again as both answers.
  const Case cases[] = {
      {"an answer from a pipe, longer than the limit", Stream::kPipe,
       "1\napi\nsub\n" + answer + "\n\n\n", 64 * kMiB,
       up_to_body + "read standard input: cannot allocate memory\n"},
      {"an answer from a file, whose room is taken at once", Stream::kFile,
       "1\napi\nsub\n" + answer + "\n\n\n", 64 * kMiB,
       up_to_body + "read standard input: cannot allocate memory\n"},
      {"two answers that fit, and a message of both that does not", Stream::kFile,
       "1\napi\nsub\n" + half + "\n" + half + "\n\n", 136 * kMiB,
       AllQuestionsOnce() + "compose commit message: cannot allocate memory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempRepo repo;
    FakeGit git(repo);
    RunOptions options;
    options.cwd = repo.path();
    options.env = git.Env();
    options.stdin_stream = c.stdin_stream;
    options.input = c.input;
    options.address_space_limit = c.limit;
    RunResult result = e2e::Run(GitMsgBinary(), options);

    EXPECT_EQ(result.out, c.want);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_FALSE(git.Ran());
    EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
  }
}

// The answer of 40 MiB and the message made of it both fit under the limit,
// with room for neither to grow by doubling: a room that had to grow after
// its reservation, or a second copy of either, would run out of memory
// where nothing turns that into an error, and the run would abort.
TEST(MemoryE2E, AMessageThatFitsIsCommittedUnderTheLimit) {
  if (GIT_MSG_SANITIZED) GTEST_SKIP() << kSanitized;
  const std::string body(40 * kMiB, 'b');
  TempRepo repo;
  FakeGit git(repo);
  RunOptions options;
  options.cwd = repo.path();
  options.env = git.Env();
  options.stdin_stream = Stream::kFile;
  options.input = "1\napi\nsub\n" + body + "\n\n\n";
  options.address_space_limit = 120 * kMiB;
  RunResult result = e2e::Run(GitMsgBinary(), options);

  EXPECT_EQ(result.out, AllQuestionsOnce() + "\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_code, 0);
  ASSERT_TRUE(git.Ran());
  const std::string message = git.Message();
  EXPECT_EQ(message.size(), body.size() + 18);
  EXPECT_TRUE(message == "feat(api): sub\n\n" + body + "\n\n");
  EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
}

// git's output is read to its end even when it cannot be kept, so git is
// never stuck on a full pipe and finishes its work: here the commit is made
// and its hook then floods the output. The run still fails, since what git
// said is lost.
TEST(MemoryE2E, GitOutputTooLargeForMemoryIsDrainedAndReported) {
  if (GIT_MSG_SANITIZED) GTEST_SKIP() << kSanitized;
  TempRepo repo;
  repo.Stage("a.txt", "a\n");
  WriteFile(repo.path() + "/.git/hooks/post-commit",
            "#!/bin/sh\nhead -c " + std::to_string(256 * kMiB) + " /dev/zero\n", 0755);
  RunOptions options;
  options.cwd = repo.path();
  options.env = repo.Env();
  options.input = "1\napi\nadd login\n\n\n\n";
  options.address_space_limit = 64 * kMiB;
  RunResult result = e2e::Run(GitMsgBinary(), options);

  EXPECT_EQ(result.out, AllQuestionsOnce() + "read git output: cannot allocate memory\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_code, 1);
  ASSERT_TRUE(repo.HasCommit());
  EXPECT_EQ(repo.Git({"log", "-1", "--format=%s"}), "feat(api): add login\n");
  EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
}

}  // namespace
}  // namespace gitmsg::e2e
