// The whole pipeline: answers in, a commit out. Real git wherever it can
// show the behaviour; the recording fake git where only the exact message
// file, the temporary directory or git's raw output can.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "harness.h"

namespace gitmsg::e2e {
namespace {

// The count keeps git's line end, so it is compared with "2\n", not "2".
std::string CommitCount(const TempRepo& repo) {
  return repo.Git({"rev-list", "--count", "HEAD"});
}

std::string Chomp(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// Once a first character is found a last one exists too, so only the first search needs a check.
// In "\n ab \n" they are at 2 and 3, and the length is 3 - 2 + 1 = 2.
std::string TrimAscii(const std::string& text) {
  const char* blanks = " \t\n\r\v\f";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string Repeat(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// A file name "git_commit_" and a 32-bit number in decimal, no leading zero.
bool IsMessageFileName(const std::string& name) {
  const std::string prefix = "git_commit_";
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  std::string digits = name.substr(prefix.size());
  // UINT32_MAX, 4294967295, has ten digits, so a longer run cannot fit. "0" alone is allowed, "07"
  // is not.
  if (digits.empty() || digits.size() > 10 || (digits[0] == '0' && digits.size() > 1)) {
    return false;
  }
  // 64 bits hold any ten digits, so 9999999999 is parsed whole and then refused by the range test,
  // not by an overflow.
  uint64_t number = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // from_chars stops at the first character that is not a digit and still reports success;
  // comparing `end` is what refuses "12x".
  return error == std::errc() && end == digits.data() + digits.size() && number <= UINT32_MAX;
}

TEST(CommitE2E, TypicalRunPrintsQuestionsThenGitOutputAndCommits) {
  TempRepo repo;
  repo.Stage("a.txt", "a\n");
  // One line for each question, in order: type, scope, subject, body, incompatibility note, closed
  // issues. An empty line leaves an optional one out.
  RunResult result = repo.RunGitMsg({}, "1\napi\nadd login\n\n\n#3\n");

  // Can only be asked after the run, as the commit does not exist before it.
  std::string short_hash = Chomp(repo.Git({"rev-parse", "--short", "HEAD"}));
  EXPECT_EQ(result.out, AllQuestionsOnce() + "[main (root-commit) " + short_hash +
                            "] feat(api): add login\n"
                            " Author: Test Author <author@example.com>\n"
                            " 1 file changed, 1 insertion(+)\n"
                            " create mode 100644 a.txt\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_code, 0);
  // The message handed to git ends at "#3"; the final newline here is the one git adds when it
  // cleans the message up.
  EXPECT_EQ(repo.StoredMessage(), "feat(api): add login\n\nCloses fix #3\n");
  EXPECT_EQ(Chomp(repo.Git({"log", "-1", "--format=%an <%ae>"})), "Test Author <author@example.com>");
  EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
}

// What a real git stores for each set of piped answers. Trailing white space
// at a line's end is git's to clean up, so the cases that must show a stray
// byte put it where git keeps it (inside the header).
TEST(CommitE2E, AnswersBecomeTheStoredMessage) {
  const std::string long_subject = Repeat("0123456789abcdef", 320);  // 5120 bytes
  // "lorem ipsum " is 12 characters, so 1000 of them make 12000. The cut at 11999 drops the last
  // blank, and the body ends in "ipsum." with no blank before the full stop.
  const std::string long_body = Repeat("lorem ipsum ", 1000).substr(0, 11999) + ".";
  // `want` is the message after git's clean-up, so it ends in one newline even where the blocks
  // written for git end in two. The blanks kept inside an answer and the Unicode ones trimmed
  // around it show that trimming works on the ends alone.
  struct Case {
    const char* name;
    std::string input;
    std::string want;
  } cases[] = {
      {"all six answers", "2\nui\ns\nb\nn\n#7\n",
       "fix(ui): s\n\nb\n\nBREAKING CHANGE: n\n\nCloses fix #7\n"},
      {"type by name, no optional answer", "docs\nreadme\nfix typo\n\n\n\n",
       "docs(readme): fix typo\n"},
      {"type number with sign, zeros and blanks", " \t+03 \nreadme\nfix typo\n\n\n\n",
       "docs(readme): fix typo\n"},
      {"only the incompatibility note", "1\napi\nsubj\n\nremoved v1\n\n",
       "feat(api): subj\n\nBREAKING CHANGE: removed v1\n"},
      {"CRLF line ends", "7\r\ncore\r\nadd tests\r\nbody text\r\n\r\n#9\r\n",
       "test(core): add tests\n\nbody text\n\nCloses fix #9\n"},
      {"last answer without a newline", "1\napi\nadd login\n\n\n#3",
       "feat(api): add login\n\nCloses fix #3\n"},
      {"white space around answers trimmed, inside kept",
       "1\n \u3000api\u00a0 \nadd   two\t words \n\u3000body\u2003\n\n\n",
       "feat(api): add   two\t words\n\nbody\n"},
      {"optional answers of only white space are absent",
       "1\napi\nsubj\n \t \n\u3000\u205f\n\u2028\n", "feat(api): subj\n"},
      {"UTF-8 and percent signs pass through", "8\n构建\n升级 %s 依赖 100%\n\n\n\n",
       "chore(构建): 升级 %s 依赖 100%\n"},
      {"answers longer than the read buffer taken whole",
       "5\napi\n" + long_subject + "\n" + long_body + "\n\n#1\n",
       "refactor(api): " + long_subject + "\n\n" + long_body + "\n\nCloses fix #1\n"},
  };
  // A real commit uses up what was staged, so each case needs a repository of its own with a file
  // ready to commit.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempRepo repo;
    repo.Stage("a.txt", "a\n");
    RunResult result = repo.RunGitMsg({}, c.input);
    EXPECT_EQ(result.exit_code, 0) << result.out;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(repo.StoredMessage(), c.want);
    EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
  }
}

// Rejected answers to the required questions: the exact transcript and the
// answer finally taken. The fake git prints nothing, so one "\n" ends it.
TEST(CommitE2E, RequiredQuestionsAskAgainUntilAnswered) {
  // A rejected type brings back the catalogue as well as the question; a rejected scope or subject
  // brings back only its question. Hence the two ways of repeating in the table.
  const std::string type_asked = Catalogue() + Asked(kTypeQuestion);
  const std::string optional_asked =
      Asked(kBodyQuestion) + Asked(kBreakingChangeQuestion) + Asked(kClosesQuestion);
  // The repeat counts are the rejected answers plus the one taken. In the first case "0", "9",
  // "-1", "Feat", "FEAT", "fe", the empty line and " 1 2" are refused and "4" is taken: 9 times
  // asked. In the other two, three blank answers and a good one make 4.
  struct Case {
    const char* name;
    std::string input;
    std::string want_out;
    std::string want_message;
  } cases[] = {
      {"rejected types print the whole list again",
       "0\n9\n-1\nFeat\nFEAT\nfe\n\n 1 2\n4\nui\nspacing\n\n\n\n",
       Repeat(type_asked, 9) + Asked(kScopeQuestion) + Asked(kSubjectQuestion) + optional_asked +
           "\n",
       "style(ui): spacing\n\n"},
      {"white-space-only scopes ask the scope alone again",
       "perf\n   \n\t\n\u3000\u3000\r\ncache\nfaster\n\n\n\n",
       type_asked + Repeat(Asked(kScopeQuestion), 4) + Asked(kSubjectQuestion) + optional_asked +
           "\n",
       "perf(cache): faster\n\n"},
      {"empty subjects ask the subject again", "1\napi\n\n \n\u3000\nadd\n\n\n\n",
       type_asked + Asked(kScopeQuestion) + Repeat(Asked(kSubjectQuestion), 4) + optional_asked +
           "\n",
       "feat(api): add\n\n"},
  };
  // The fake git never touches the repository, so the cases share it.
  TempRepo repo;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeGit git(repo);
    RunResult result = git.RunGitMsg({}, c.input);
    EXPECT_EQ(result.out, c.want_out);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_code, 0);
    // These are the bytes before any clean-up by git, so the header is still followed by "\n\n".
    EXPECT_EQ(git.Message(), c.want_message);
  }
}

TEST(CommitE2E, AmendReplacesTheLastCommit) {
  TempRepo repo;
  repo.Stage("a.txt", "a\n");
  repo.Git({"commit", "-q", "-m", "first"});
  // With no change of its own, this commit leaves a.txt to its parent; the amended commit must
  // then show b.txt alone.
  repo.Git({"commit", "-q", "--allow-empty", "-m", "second"});
  // Noted before the run: a plain commit in place of an amend would put "second" at HEAD~1 and
  // raise the count to 3.
  std::string parent = repo.Git({"rev-parse", "HEAD~1"});
  repo.Stage("b.txt", "b\n");

  RunResult result = repo.RunGitMsg({"-amend"}, "fix\ncore\nreplace second\nwhy\n\n\n");
  EXPECT_EQ(result.exit_code, 0) << result.out;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(CommitCount(repo), "2\n");
  EXPECT_EQ(repo.Git({"rev-parse", "HEAD~1"}), parent);
  EXPECT_EQ(repo.StoredMessage(), "fix(core): replace second\n\nwhy\n");
  // The empty format drops the commit's header, which leaves just the names of the files changed.
  EXPECT_EQ(repo.Git({"show", "--format=", "--name-only", "HEAD"}), "b.txt\n");
  EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
}

// When git makes no commit, its own explanation is all standard output
// shows and its exit status is the run's. Inside a repository the message is
// kept, and standard error says where.
TEST(CommitE2E, GitRefusingTheCommitShowsOnlyGitsOwnWords) {
  struct Case {
    const char* name;
    bool commit_first;
    bool inside_repository;
  } cases[] = {
      {"nothing staged after a commit", true, true},
      {"nothing staged in a new repository", false, true},
      {"not inside a repository", false, false},
  };
  // The same answers in every case, so that what differs in the result comes from the state of the
  // repository.
  const std::string answers = "1\napi\nadd login\n\n\n#3\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempRepo repo;
    if (c.commit_first) {
      repo.Stage("a.txt", "a\n");
      repo.Git({"commit", "-q", "-m", "first"});
    }
    RunOptions options;
    options.env = repo.Env();
    // Stops git from looking for a repository in the home folder or above it. Otherwise the
    // "plain" folder could turn out to be inside one, if the temporary directory lies within a
    // checkout.
    SetEnv(options.env, "GIT_CEILING_DIRECTORIES", repo.home());
    options.cwd = repo.path();
    if (!c.inside_repository) {
      options.cwd = repo.home() + "/plain";
      ASSERT_EQ(mkdir(options.cwd.c_str(), 0755), 0);
    }

    // What git itself says and how it ends, given the same message.
    WriteFile(repo.home() + "/message", "feat(api): add login\n\nCloses fix #3");
    RunOptions direct = options;
    // "sh" fills $0, so the path arrives as $1 and needs no escaping in the script. Both streams
    // are joined, as gitmsg prints both on its standard output.
    direct.args = {"-c", "git commit -F \"$1\" 2>&1", "sh", repo.home() + "/message"};
    RunResult own = e2e::Run("/bin/sh", direct);
    // The expected text and status come from this run, so it has to fail and say something; with
    // an empty text the comparison below would prove little. Git's wording may change between
    // versions, and taking it from git itself keeps the test independent of that.
    ASSERT_NE(own.exit_code, 0) << own.out;
    ASSERT_NE(TrimAscii(own.out), "");

    options.input = answers;
    RunResult result = e2e::Run(GitMsgBinary(), options);
    // Git's words are trimmed at both ends and get one newline, the way gitmsg prints them.
    EXPECT_EQ(result.out, AllQuestionsOnce() + TrimAscii(own.out) + "\n");
    EXPECT_EQ(result.exit_code, own.exit_code);
    // The hints name a path under .git, which only exists inside a repository; elsewhere standard
    // error must stay empty.
    if (c.inside_repository) {
      EXPECT_EQ(result.err,
                "hint: the message is kept in .git/COMMIT_EDITMSG\n"
                "hint: to commit it: git commit -F .git/COMMIT_EDITMSG\n");
      EXPECT_EQ(ReadFile(repo.path() + "/.git/COMMIT_EDITMSG"),
                "feat(api): add login\n\nCloses fix #3");
    } else {
      EXPECT_EQ(result.err, "");
    }
    // In a new repository HEAD has no commit to count from, so only the case with a first commit
    // can check that none was added.
    if (c.commit_first) {
      EXPECT_EQ(CommitCount(repo), "1\n");
    }
    EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
  }
}

// The exact bytes git is handed: no trailing newline after the closed
// issues, "\n\n" after every other block.
TEST(GitInvocationE2E, MessageFileHoldsExactlyTheComposedMessage) {
  // The two characters \n typed within an answer stay as they are and do not become a line break.
  // In the last case the input ends without a newline and "  x  y  " loses its outer blanks only.
  struct Case {
    const char* name;
    std::string input;
    std::string want;
  } cases[] = {
      {"no optional answer", "1\napi\nadd login\n\n\n\n", "feat(api): add login\n\n"},
      {"all six answers", "fix\nui\ns\nb\nn\n#7\n",
       "fix(ui): s\n\nb\n\nBREAKING CHANGE: n\n\nCloses fix #7"},
      {"only closed issues", "1\napi\nadd login\n\n\n#3\n",
       "feat(api): add login\n\nCloses fix #3"},
      {"body last", "1\napi\nadd login\nthe body\n\n\n",
       "feat(api): add login\n\nthe body\n\n"},
      {"CRLF line ends", "2\r\nui\r\ns\r\nb\r\nn\r\n#7\r\n",
       "fix(ui): s\n\nb\n\nBREAKING CHANGE: n\n\nCloses fix #7"},
      {"inner blanks and lines kept", "1\napi\na  b\tc\nline one\\nstill one\n\n  x  y  ",
       "feat(api): a  b\tc\n\nline one\\nstill one\n\nCloses fix x  y"},
  };
  TempRepo repo;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeGit git(repo);
    RunResult result = git.RunGitMsg({}, c.input);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(git.Message(), c.want);
  }
}

// Private, named git_commit_<number>, open in no process but ours, and gone
// after the run. Git reads nothing from us and writes to one pipe.
TEST(GitInvocationE2E, MessageFileIsPrivateAndGitGetsCleanDescriptors) {
  TempRepo repo;
  FakeGit git(repo);
  RunResult result = git.RunGitMsg({}, "1\napi\nadd login\n\n\n\n");
  // The checks below read what the fake git recorded, and there is no record unless it was
  // started.
  ASSERT_TRUE(git.Ran());
  EXPECT_EQ(result.exit_code, 0);

  std::string path = git.MessagePath();
  const std::string directory = repo.tmpdir() + "/";
  // An assertion that stops the test, as the substr below would throw on a path shorter than the
  // directory.
  ASSERT_EQ(path.compare(0, directory.size(), directory), 0) << path;
  EXPECT_TRUE(IsMessageFileName(path.substr(directory.size()))) << path;
  // Read and write for the owner, nothing for group and others.
  EXPECT_EQ(git.MessageMode(), "600");
  // The fake saw the file while it ran; access failing now shows that it was removed afterwards.
  EXPECT_NE(access(path.c_str(), F_OK), 0) << path << " is still there";
  EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});

  // A descriptor that was closed in git leaves its string empty, and the comparisons below then
  // fail.
  std::string standard[3];
  for (const auto& [fd, target] : git.Descriptors()) {
    // Checked for every descriptor, not just the standard three: one left open across the start of
    // git would show up here under a higher number.
    EXPECT_NE(target, path) << "git inherited descriptor " << fd;
    if (fd >= 0 && fd <= 2) standard[fd] = target;
  }
  EXPECT_EQ(standard[0], "/dev/null");
  EXPECT_EQ(standard[1].compare(0, 5, "pipe:"), 0) << standard[1];
  // The target names the particular pipe, so equal strings mean that both streams share one, which
  // is what keeps their output in the order written.
  EXPECT_EQ(standard[2], standard[1]);
}

TEST(GitInvocationE2E, TmpdirChoosesWhereTheMessageFileGoes) {
  TempRepo repo;
  struct Case {
    const char* name;
    // Unset (nullopt) and set to nothing ("") are separate cases, and both must fall back to /tmp.
    // A slash is added only where the value lacks one, and two are left as two.
    std::optional<std::string> tmpdir;
    std::string want_directory;
  } cases[] = {
      {"set", repo.tmpdir(), repo.tmpdir() + "/"},
      {"ending in a slash", repo.tmpdir() + "/", repo.tmpdir() + "/"},
      {"ending in two slashes", repo.tmpdir() + "//", repo.tmpdir() + "//"},
      {"empty", "", "/tmp/"},
      {"unset", std::nullopt, "/tmp/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeGit git(repo);
    // Set up by hand, as TMPDIR has to differ from case to case while the rest of the fake's
    // environment stays.
    RunOptions options;
    options.cwd = repo.path();
    options.env = git.Env();
    SetEnv(options.env, "TMPDIR", c.tmpdir);
    options.input = "1\napi\nadd login\n\n\n\n";
    RunResult result = e2e::Run(GitMsgBinary(), options);
    EXPECT_EQ(result.exit_code, 0) << result.out;
    ASSERT_TRUE(git.Ran());
    std::string path = git.MessagePath();
    ASSERT_EQ(path.compare(0, c.want_directory.size(), c.want_directory), 0) << path;
    EXPECT_TRUE(IsMessageFileName(path.substr(c.want_directory.size()))) << path;
    EXPECT_EQ(git.Message(), "feat(api): add login\n\n");
    // Looks at the recorded path itself, since two of the cases put the file in /tmp and not in
    // the repository's own temporary directory.
    EXPECT_NE(access(path.c_str(), F_OK), 0) << path << " is still there";
  }
  EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
}

// Git's output is printed trimmed, with exactly one "\n" after it, whatever
// stream it came on and however git ended.
TEST(GitInvocationE2E, GitOutputIsTrimmedAndItsStatusPassedOn) {
  struct Case {
    const char* name;
    // Shell code that the fake git runs, so it decides what is printed, on which stream, and the
    // exit status. "\\n" here reaches the shell's printf as \n, which turns it into a line break;
    // a plain "\n" is already one.
    std::string then;
    // What follows the questions on standard output. With nothing printed, or only white space,
    // the single "\n" is still there.
    std::string want_tail;
    int want_exit;
  } cases[] = {
      {"nothing printed", "", "\n", 0},
      {"blank lines and spaces around",
       "printf '%s' '\n \t [main 1234567] feat(api): add login\n 1 file changed\n\n  '",
       "[main 1234567] feat(api): add login\n 1 file changed\n", 0},
      {"Unicode white space around", "printf '%s' '\u3000\u00a0done\u2028\u0085\r\n'", "done\n",
       0},
      {"white space inside kept", "printf 'a\\n\\n  b  c\\n'", "a\n\n  b  c\n", 0},
      {"both streams in the order written",
       "printf 'one\\n'; printf 'two\\n' >&2; printf 'three\\n'", "one\ntwo\nthree\n", 0},
      {"a non-zero status after output", "printf ' fatal: no \\n' >&2; exit 3", "fatal: no\n", 3},
      {"a non-zero status and nothing printed", "exit 1", "\n", 1},
  };
  TempRepo repo;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeGit git(repo);
    git.Then(c.then);
    RunResult result = git.RunGitMsg({}, "1\napi\nadd login\n\n\n\n");
    EXPECT_EQ(result.out, AllQuestionsOnce() + c.want_tail);
    // Empty even where the fake wrote to its standard error: git's two streams both come out on
    // gitmsg's standard output.
    EXPECT_EQ(result.err, "");
    // A status such as 3 is passed on as it is, not folded into 1.
    EXPECT_EQ(result.exit_code, c.want_exit);
    EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace gitmsg::e2e
