// -author prints the about block instead of asking anything. The expected
// block is laid out here from the GIT_MSG_ABOUT_* settings of this build.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/about_settings.h"
#include "harness.h"

namespace gitmsg::e2e {
namespace {

// Answers for all six questions: type 1, scope, subject, then three empty optional answers. They
// are piped in even where nothing should be asked, so a run that asked by mistake could go on to
// call git and be noticed.
const char kAnswers[] = "1\napi\nadd login\n\n\n\n";

std::string AboutBlock() {
  const std::string rule(40, '-');
  std::string block = "welcome to our website ";
  for (std::string_view piece :
       {kAboutWebsite, std::string_view("\n"), std::string_view(rule),
        std::string_view("\n腾讯扣扣："), kAboutQq,
        std::string_view("\n电子邮箱："), kAboutEmail, std::string_view("\n"),
        std::string_view(rule), std::string_view("\nCopyright © "), kAboutYear,
        std::string_view(" "), kAboutEmail, std::string_view(" "), kAboutNotice,
        std::string_view("\n")}) {
    block += piece;
  }
  return block;
}

TEST(AboutE2E, AuthorPrintsTheBlockAndNothingElse) {
  // The last value given counts, so "-author=false" followed by "-author" prints the block. The
  // first word that is no option ends the options: after "extra", "-x" is not reported as unknown.
  const std::vector<std::vector<std::string>> cases = {
      {"-author"},
      {"--author"},
      {"-author=true"},
      {"-author", "-amend", "-S"},
      {"-amend", "-S", "--author=1"},
      {"-author=false", "-author"},
      {"-author", "extra", "-x"},
  };
  // The fake git never touches the repository, so the cases share it.
  TempRepo repo;
  for (const auto& args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    FakeGit git(repo);
    RunResult result = git.RunGitMsg(args, kAnswers);
    EXPECT_EQ(result.out, AboutBlock());
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_FALSE(git.Ran());
    EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
  }
}

TEST(AboutE2E, AuthorFalseAsksTheQuestions) {
  struct Case {
    std::vector<std::string> args;
    // The arguments before the message file's path. That path is known only after the run, so it
    // is appended below: "-S" gives commit, -S, -F, then the path.
    std::vector<std::string> want_git_args;
  } cases[] = {
      {{"-author=false"}, {"commit", "-F"}},
      {{"-author", "-author=0", "-S"}, {"commit", "-S", "-F"}},
  };
  TempRepo repo;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    FakeGit git(repo);
    RunResult result = git.RunGitMsg(c.args, kAnswers);
    // The fake git prints nothing here, so its trimmed output is a single newline.
    EXPECT_EQ(result.out, AllQuestionsOnce() + "\n");
    EXPECT_EQ(result.exit_code, 0);
    ASSERT_TRUE(git.Ran());
    std::vector<std::string> want = c.want_git_args;
    want.push_back(git.MessagePath());
    EXPECT_EQ(git.Args(), want);
  }
}

// The whole line is read before any option takes effect, so an error after
// -author still wins.
TEST(AboutE2E, OptionErrorAfterAuthorPrintsNoBlock) {
  // Only an exact name is an option, so "-authors" is unknown, and "yes" is not among the words
  // taken as a boolean. Each message is followed by the usage text on standard error, with status
  // 2.
  struct Case {
    std::vector<std::string> args;
    std::string want_line;
  } cases[] = {
      {{"-author", "-x"}, "flag provided but not defined: -x"},
      {{"-author", "-amend=maybe"}, "invalid boolean value \"maybe\" for -amend: parse error"},
      {{"-author=yes"}, "invalid boolean value \"yes\" for -author: parse error"},
      {{"-authors"}, "flag provided but not defined: -authors"},
  };
  TempRepo repo;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    FakeGit git(repo);
    RunResult result = git.RunGitMsg(c.args, kAnswers);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.want_line + "\n" + UsageText(GitMsgBinary()));
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_FALSE(git.Ran());
  }
}

}  // namespace
}  // namespace gitmsg::e2e
