// The command line through the built binary: help, option errors, and the
// flags as they reach git.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"

namespace gitmsg::e2e {
namespace {

// Runs the built binary with many argument lists and checks standard output, standard error, the
// exit status and whether git was started. In the table-driven tests with a fake git, the same six
// answers go in on standard input: type 1, scope api, a subject, and three empty lines for the
// remaining questions. A run that wrongly went past its options would therefore get as far as git
// and be caught by the check on the fake. The last test uses a real repository, so the commit
// itself can be read back.
const char kAnswers[] = "1\napi\nadd login\n\n\n\n";

// Arguments are taken from left to right, and the first request for help or first error decides:
// "-help" before "-x" prints the usage and exits 0, while "-x" before "-h" is an error in the next
// test. A value on the help flag, even an empty one, still asks for help.
TEST(OptionsE2E, HelpPrintsUsageOnStandardErrorOnly) {
  const std::vector<std::vector<std::string>> cases = {
      {"-h"},   {"--help"},          {"-help"},          {"--h"},
      {"-h="},  {"-help=x"},         {"-amend", "-h"},   {"-S=false", "--help=true"},
      {"-help", "-x"},
  };
  // The fake git never touches the repository, so the cases share it.
  TempRepo repo;
  for (const auto& args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    FakeGit git(repo);
    RunResult result = git.RunGitMsg(args, kAnswers);
    EXPECT_EQ(result.err, UsageText(GitMsgBinary()));
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_FALSE(git.Ran());
  }
}

TEST(OptionsE2E, BadCommandLineIsAnErrorLineThenUsage) {
  struct Case {
    std::vector<std::string> args;
    std::string want_line;
  } cases[] = {
      {{"-amend=maybe"}, "invalid boolean value \"maybe\" for -amend: parse error"},
      {{"-S=yes"}, "invalid boolean value \"yes\" for -S: parse error"},
      {{"--amend="}, "invalid boolean value \"\" for -amend: parse error"},
      {{"-S=a\"b\\c\td\u3000"},
       "invalid boolean value \"a\\\"b\\\\c\\td\\u3000\" for -S: parse error"},
      {{"-x"}, "flag provided but not defined: -x"},
      {{"--foo=1"}, "flag provided but not defined: -foo"},
      {{"-s"}, "flag provided but not defined: -s"},
      {{"-Samend"}, "flag provided but not defined: -Samend"},
      {{"-Amend=true"}, "flag provided but not defined: -Amend"},
      {{"---x"}, "bad flag syntax: ---x"},
      {{"-=x"}, "bad flag syntax: -=x"},
      {{"--=1"}, "bad flag syntax: --=1"},
      {{"-amend", "-S", "-x"}, "flag provided but not defined: -x"},
      {{"-amend=false", "-S=maybe", "-y"}, "invalid boolean value \"maybe\" for -S: parse error"},
      {{"-x", "-h"}, "flag provided but not defined: -x"},
  };
  TempRepo repo;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    FakeGit git(repo);
    RunResult result = git.RunGitMsg(c.args, kAnswers);
    EXPECT_EQ(result.err, c.want_line + "\n" + UsageText(GitMsgBinary()));
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_FALSE(git.Ran());
  }
}

// What the flags become on git's command line. Option processing stops at
// the first argument that is not an option, so later options do nothing.
TEST(OptionsE2E, FlagsReachGitInAFixedOrder) {
  const std::vector<std::string> none = {"commit", "-F"};
  const std::vector<std::string> amend = {"commit", "--amend", "-F"};
  const std::vector<std::string> sign = {"commit", "-S", "-F"};
  const std::vector<std::string> both = {"commit", "--amend", "-S", "-F"};
  // The last setting of a flag wins, so "-amend", "-amend=false" gives none. A value must be
  // joined by "=": in "-amend", "false", "-S" the word false ends the options, which leaves amend
  // on and -S unread.
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> want;
  } cases[] = {
      {{}, none},
      {{"-amend"}, amend},
      {{"-S"}, sign},
      {{"-amend", "-S"}, both},
      {{"-S", "-amend"}, both},
      {{"--S", "--amend"}, both},
      {{"-amend=false", "-S"}, sign},
      {{"-amend", "-amend=false"}, none},
      {{"-amend=0", "-amend=T"}, amend},
      {{"-S=TRUE", "-amend=f"}, sign},
      {{"foo", "-S"}, none},
      {{"-amend", "false", "-S"}, amend},
      {{"--", "-S"}, none},
      {{"-amend", "--", "-S"}, amend},
      {{"-", "-S"}, none},
      {{"", "-S"}, none},
      {{"-S", "foo", "-x"}, sign},
  };
  TempRepo repo;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    FakeGit git(repo);
    RunResult result = git.RunGitMsg(c.args, kAnswers);
    EXPECT_EQ(result.out, AllQuestionsOnce() + "\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_code, 0);
    ASSERT_TRUE(git.Ran());
    std::vector<std::string> want = c.want;
    // The message path belongs to this run, so it cannot stand in the table; it follows -F as the
    // last argument.
    want.push_back(git.MessagePath());
    EXPECT_EQ(git.Args(), want);
  }
}

// The usage text names the program as it was invoked.
TEST(OptionsE2E, UsageNamesTheProgramAsInvoked) {
  // An empty program name falls back to git-msg; other names are printed unchanged, spaces and
  // Chinese text included.
  struct Case {
    std::optional<std::string> argv0;
    std::string want_name;
  } cases[] = {
      {"git-msg", "git-msg"},
      {"some dir/bin/gm", "some dir/bin/gm"},
      {"提交", "提交"},
      {"", "git-msg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want_name);
    TempRepo repo;
    RunOptions options;
    options.args = {"-x"};
    options.argv0 = c.argv0;
    options.cwd = repo.path();
    options.env = repo.Env();
    RunResult result = e2e::Run(GitMsgBinary(), options);
    EXPECT_EQ(result.err, "flag provided but not defined: -x\n" + UsageText(c.want_name));
    EXPECT_EQ(result.exit_code, 2);
  }
}

// Without even a program name there is no option to read: the questions are
// asked and the commit is made as usual.
TEST(OptionsE2E, EmptyArgumentListRunsNormally) {
  TempRepo repo;
  repo.Stage("a.txt", "a\n");
  RunOptions options;
  options.empty_argv = true;
  options.input = kAnswers;
  options.cwd = repo.path();
  options.env = repo.Env();
  RunResult result = e2e::Run(GitMsgBinary(), options);
  // Only the beginning is compared, because the real git's own report of the commit follows the
  // questions.
  EXPECT_EQ(result.out.compare(0, AllQuestionsOnce().size(), AllQuestionsOnce()), 0)
      << result.out;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_code, 0);
  // The message ends in one newline, and git log adds another after the entry.
  EXPECT_EQ(repo.Git({"log", "-1", "--format=%B"}), "feat(api): add login\n\n");
  EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
}

}  // namespace
}  // namespace gitmsg::e2e
