// Faults around a run: a temporary directory that cannot take the message, a
// git that cannot be found or dies, signals while git runs, standard streams
// that are closed or lead nowhere, and answers that are huge or not text.
// Each case checks how git-msg ends, the one line it prints, whether git ran
// and that no message file is left behind.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/config.h"

namespace gitmsg::e2e {
namespace {

using std::string_literals::operator""s;

// Puts git-msg through one fault at a time and compares its captured output, its exit status and
// the files it leaves with exact expectations. Tests with several cases loop over a table and
// build a fresh TempRepo in each pass, so nothing carries over between rows. A FakeGit stands in
// where the test needs to know whether git ran, what it was given or how it ended; its Then()
// script has to be set before git-msg starts. Where the commit itself is the point, real git runs
// on a staged file. Failure lines are expected on standard output, straight after the questions,
// with standard error empty.
constexpr const char* kAnswers = "1\napi\nadd login\n\n\n#3\n";
// What kAnswers becomes: type 1 is feat, and the blank body and breaking change leave no section
// behind. There is no final newline because this is what the message file holds; tests that read
// the commit back from real git add the "\n" themselves.
constexpr const char* kMessage = "feat(api): add login\n\nCloses fix #3";
constexpr const char* kInputEnded = "input ended before a required answer was given";

// Runs git-msg in the repository; the environment defaults to the fake's.
RunResult RunGitMsgWith(const TempRepo& repo, const FakeGit& git, RunOptions options) {
  // The options are a copy, so setting the directory here does not change the caller's. The
  // relative PATH cases depend on it: their entries are resolved from the repository.
  options.cwd = repo.path();
  // An empty environment counts as not given. A case that changes a single variable has to start
  // from git.Env(), since SetEnv on an empty list would leave a list of one entry that is then
  // used as the whole environment.
  if (options.env.empty()) options.env = git.Env();
  return e2e::Run(GitMsgBinary(), options);
}

// Whether `line` is `before`, `directory`, "git_commit_" and a 32-bit number
// in decimal without leading zeros, then `after`.
bool NamesMessageFile(const std::string& line, const std::string& before,
                      const std::string& directory, const std::string& after) {
  std::string head = before + directory + "git_commit_";
  // The length is checked first. Without it a short line could let the head and the tail overlap,
  // or make the subtraction below wrap around and compare() throw.
  if (line.size() < head.size() + after.size() || line.compare(0, head.size(), head) != 0 ||
      line.compare(line.size() - after.size(), after.size(), after) != 0) {
    return false;
  }
  std::string digits = line.substr(head.size(), line.size() - head.size() - after.size());
  // A lone "0" passes and "07" does not. Ten digits are enough for 4294967295, the largest 32-bit
  // number, and the cap keeps the later conversion from overflowing.
  if (digits.empty() || digits.size() > 10 || (digits[0] == '0' && digits.size() > 1)) {
    return false;
  }
  // This has to come before std::stoull, which throws when it finds no number and otherwise stops
  // quietly at the first other character, so "12x" would pass as 12.
  if (digits.find_first_not_of("0123456789") != std::string::npos) return false;
  // Ten digits can still be too large: 4294967295 is accepted and 4294967296 is not.
  return std::stoull(digits) <= 0xFFFFFFFFull;
}

// Any failure of access() reads as absent, including an empty path, so a caller that expects false
// should first make sure the path is a real one.
bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Fills in a case's run: its environment, limits and answers.
using Prepare = std::function<void(const TempRepo&, RunOptions&)>;

TEST(FaultsE2E, MessageFileThatCannotBeMadeOrWritten) {
  struct Case {
    const char* name;
    // Ends in a slash in each row that sets it, because the expected line joins it directly to the
    // file name. Both spellings of the missing TMPDIR share "/missing/", which shows that a final
    // slash is not doubled.
    const char* directory;  // below the test's home; "" for the repository's TMPDIR
    const char* before;
    const char* after;
    Prepare prepare;
  };
  // Four times the 1024-byte limit set in the last row, so the message cannot fit. It is declared
  // before the table because that row's lambda holds a reference to it.
  const std::string body(4096, 'b');
  const Case cases[] = {
      {"TMPDIR missing", "/missing/", "open ", ": no such file or directory",
       [](const TempRepo& repo, RunOptions& options) {
         SetEnv(options.env, "TMPDIR", repo.home() + "/missing");
       }},
      {"TMPDIR missing, given with a final slash", "/missing/", "open ",
       ": no such file or directory",
       [](const TempRepo& repo, RunOptions& options) {
         SetEnv(options.env, "TMPDIR", repo.home() + "/missing/");
       }},
      {"TMPDIR a regular file", "/file/", "open ", ": not a directory",
       [](const TempRepo& repo, RunOptions& options) {
         WriteFile(repo.home() + "/file", "not a directory\n");
         SetEnv(options.env, "TMPDIR", repo.home() + "/file");
       }},
      {"a write past the file size limit", "", "write ", ": file too large",
       [&body](const TempRepo&, RunOptions& options) {
         // The limit applies to regular files and not to pipes, so the questions still reach the
         // harness and only the message file is hit. Here the file is opened and then fails, which
         // is why the line starts with "write" and why the leftover check matters most for this
         // row.
         options.file_size_limit = 1024;
         options.input = "1\napi\nadd login\n" + body + "\n\n\n";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempRepo repo;
    FakeGit git(repo);
    RunOptions options;
    options.env = git.Env();
    options.input = kAnswers;
    // Runs after the defaults are in place, so a row can replace the answers or one variable and
    // keep the rest.
    c.prepare(repo, options);
    RunResult result = RunGitMsgWith(repo, git, options);

    std::string directory =
        *c.directory != '\0' ? repo.home() + c.directory : repo.tmpdir() + "/";
    std::string questions = AllQuestionsOnce();
    // Stops the test on a mismatch, because the substr() below throws if the output is shorter
    // than the questions.
    ASSERT_EQ(result.out.compare(0, questions.size(), questions), 0) << result.out;
    std::string line = result.out.substr(questions.size());
    // back() and pop_back() are undefined on an empty string, so this must end the test and not
    // merely record a failure.
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '\n');
    line.pop_back();
    // The number in the file name is not known in advance, so the line is matched by its shape and
    // not as a fixed string.
    EXPECT_TRUE(NamesMessageFile(line, c.before, directory, c.after)) << line;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_FALSE(git.Ran());
    // git-msg must report the missing directory and not create it.
    EXPECT_FALSE(Exists(repo.home() + "/missing"));
    EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
  }
}

TEST(FaultsE2E, GitThatCannotBeFoundIsNeverStarted) {
  const std::string not_found = "exec: \"git\": executable file not found in $PATH";
  const std::string relative =
      "exec: \"git\": cannot run executable found relative to current directory";
  struct Case {
    const char* name;
    // Both prepares the files a row needs and gives back PATH. An empty optional removes the
    // variable, which differs from setting it to "".
    std::function<std::optional<std::string>(const TempRepo&, const FakeGit&)> path;
    std::string want;  // the error line; empty when git runs
  };
  // A git that records its run, placed where PATH's relative entries lead.
  auto recorder_at = [](const FakeGit& git, const std::string& path) {
    // Putting a recording git at the relative place gives the Ran() check its force: if git-msg
    // did start that copy, the run would be noticed.
    WriteFile(path, ReadFile(git.bin() + "/git"), 0755);
  };
  const Case cases[] = {
      {"no git along PATH",
       [](const TempRepo& repo, const FakeGit&) {
         mkdir((repo.home() + "/empty").c_str(), 0755);
         return repo.home() + "/empty:/nonexistent";
       },
       not_found},
      {"PATH empty", [](const TempRepo&, const FakeGit&) { return ""; }, not_found},
      {"PATH unset", [](const TempRepo&, const FakeGit&) { return std::nullopt; }, not_found},
      {"git without execute permission",
       [](const TempRepo& repo, const FakeGit& git) {
         mkdir((repo.home() + "/plain").c_str(), 0755);
         // The same script with mode 0644: a file with the right name that cannot be executed
         // counts as not found, and gives the same line as an empty directory.
         WriteFile(repo.home() + "/plain/git", ReadFile(git.bin() + "/git"), 0644);
         return repo.home() + "/plain";
       },
       not_found},
      {"git a directory",
       [](const TempRepo& repo, const FakeGit&) {
         mkdir((repo.home() + "/dir").c_str(), 0755);
         mkdir((repo.home() + "/dir/git").c_str(), 0755);
         return repo.home() + "/dir";
       },
       not_found},
      {"an empty entry first",
       [&recorder_at](const TempRepo& repo, const FakeGit& git) {
         // An empty PATH entry means the current directory, which is the repository here. The fake
         // git's folder comes later in PATH, so the row also shows that a relative match ends the
         // search with an error and does not fall through to the good one.
         recorder_at(git, repo.path() + "/git");
         return ":" + git.bin();
       },
       relative},
      {"an empty entry after one without git",
       [&recorder_at](const TempRepo& repo, const FakeGit& git) {
         recorder_at(git, repo.path() + "/git");
         // The two colons enclose an empty entry in the middle of PATH, so the rule is tested away
         // from the start as well.
         return "/nonexistent::" + git.bin();
       },
       relative},
      {"a relative entry first",
       [&recorder_at](const TempRepo& repo, const FakeGit& git) {
         mkdir((repo.path() + "/tools").c_str(), 0755);
         recorder_at(git, repo.path() + "/tools/git");
         return "tools:" + git.bin();
       },
       relative},
      {"a dot entry first",
       [&recorder_at](const TempRepo& repo, const FakeGit& git) {
         recorder_at(git, repo.path() + "/git");
         return ".:" + git.bin();
       },
       relative},
      {"a relative entry without git, then the real one",
       [](const TempRepo&, const FakeGit& git) {
         // Only a relative entry that really holds a git is refused. There is no tools folder in
         // this row, so the search goes on to the fake git.
         return "tools:" + git.bin() + ":/usr/bin:/bin";  // the script needs the tools
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempRepo repo;
    FakeGit git(repo);
    RunOptions options;
    options.env = git.Env();
    // Replaces the PATH that git.Env() set, so the fake git is reachable only if the row names its
    // folder again.
    SetEnv(options.env, "PATH", c.path(repo, git));
    options.input = kAnswers;
    RunResult result = RunGitMsgWith(repo, git, options);

    if (c.want.empty()) {
      EXPECT_TRUE(git.Ran());
      EXPECT_EQ(result.exit_code, 0);
      EXPECT_EQ(git.Message(), kMessage);
    } else {
      // The whole output is compared: all six questions are asked and answered before the error
      // line appears.
      EXPECT_EQ(result.out, AllQuestionsOnce() + c.want + "\n");
      EXPECT_EQ(result.exit_code, 1);
      EXPECT_FALSE(git.Ran());
    }
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
  }
}

// Unlike the lookup failures, these files are found and have execute permission, and it is the
// exec itself that fails. The line therefore carries the full path and the system's reason.
TEST(FaultsE2E, GitThatCannotStartIsReported) {
  struct Case {
    const char* name;
    const char* content;  // of an executable file named git
    const char* reason;
  };
  const Case cases[] = {
      {"a script whose interpreter is missing", "#!/nonexistent/sh\n",
       "no such file or directory"},
      {"a file in no executable format", "just text\n", "exec format error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempRepo repo;
    const std::string bin = repo.home() + "/broken";
    mkdir(bin.c_str(), 0755);
    WriteFile(bin + "/git", c.content, 0755);
    RunOptions options;
    options.env = repo.Env();
    // PATH holds this one folder, so no working git can be picked up after the broken one.
    SetEnv(options.env, "PATH", bin);
    options.cwd = repo.path();
    options.input = kAnswers;
    RunResult result = e2e::Run(GitMsgBinary(), options);

    EXPECT_EQ(result.out,
              AllQuestionsOnce() + "fork/exec " + bin + "/git: " + c.reason + "\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
  }
}

TEST(FaultsE2E, GitKilledBySignalIsReportedWithoutItsOutput) {
  struct Case {
    const char* signal;
    const char* reason;
  };
  const Case cases[] = {
      {"KILL", "killed"},    {"TERM", "terminated"},          {"INT", "interrupt"},
      {"HUP", "hangup"},     {"PIPE", "broken pipe"},         {"USR1", "user defined signal 1"},
      {"SEGV", "segmentation fault"}, {"ABRT", "aborted"},
      // Names written with capitals inside their first word keep them.
      {"IO", "I/O possible"},         {"XCPU", "CPU time limit exceeded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signal);
    TempRepo repo;
    FakeGit git(repo);
    // No core file: the report must not depend on the machine's core limit.
    git.Then("ulimit -c 0\necho 'half of what git would say'\nkill -s "s + c.signal + " $$\n");
    RunResult result = git.RunGitMsg({}, kAnswers);

    // The script echoes a line before it kills itself with $$, its own process number. An exact
    // match shows that this partial output is dropped and only the signal is named.
    EXPECT_EQ(result.out, AllQuestionsOnce() + "signal: " + c.reason + "\n");
    EXPECT_EQ(result.err, "");
    // git-msg is not killed along with git: it ends normally with code 1.
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_TRUE(git.Ran());
    EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
  }
}

TEST(FaultsE2E, GitDumpingCoreIsReportedAsSuch) {
  // The pattern is a setting of the whole machine. Only a plain "core" puts the file in the
  // working directory, which is the scratch repository and is removed with it.
  if (ReadFile("/proc/sys/kernel/core_pattern") != "core\n") {
    GTEST_SKIP() << "core files here go elsewhere than the working directory";
  }
  TempRepo repo;
  FakeGit git(repo);
  git.Then("ulimit -c unlimited\nkill -s SEGV $$\n");
  RunResult result = git.RunGitMsg({}, kAnswers);

  // Telling a core dump apart needs WCOREDUMP, which is outside POSIX.
  const std::string core_dumped = GIT_MSG_HAVE_WCOREDUMP ? " (core dumped)" : "";
  EXPECT_EQ(result.out, AllQuestionsOnce() + "signal: segmentation fault" + core_dumped + "\n");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
}

TEST(FaultsE2E, SignalWhileGitRunsEndsGitMsgAndRemovesTheFile) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    // Gives the name without SIG, such as "INT", which is the form that kill -s in the script
    // takes.
    SCOPED_TRACE(sigabbrev_np(signal_number));
    TempRepo repo;
    FakeGit git(repo);
    // git-msg is this script's parent. The script stays until it is gone,
    // so the signal lands while git runs; the wait is bounded.
    const std::string seen = repo.home() + "/file-seen-by-git";
    // The script first notes whether the message file exists, then signals its parent, then polls
    // until the parent is gone. 400 rounds of 0.05 seconds bound the wait at about 20 seconds.
    git.Then(R"sh(path=$(cat "$record/path")
if [ -f "$path" ]; then echo yes >")sh"s + seen + R"sh("; fi
kill -s )sh" + sigabbrev_np(signal_number) + R"sh( $PPID
i=0
while kill -0 $PPID 2>/dev/null && [ $i -lt 400 ]; do sleep 0.05; i=$((i + 1)); done
)sh");
    RunResult result = git.RunGitMsg({}, kAnswers);

    // git-msg must die of the signal itself, so that its own parent sees the real cause, and not
    // exit with an ordinary code.
    EXPECT_EQ(result.signal, signal_number);
    EXPECT_EQ(result.out, AllQuestionsOnce());
    EXPECT_EQ(result.err, "");
    // Shows that the file was there while git ran. Without this the checks for its absence would
    // also pass if it had never been written.
    EXPECT_EQ(ReadFile(seen), "yes\n");
    EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
    // Exists("") is false, so an empty recorded path would make the next check pass without
    // testing anything.
    EXPECT_FALSE(git.MessagePath().empty());
    EXPECT_FALSE(Exists(git.MessagePath()));
  }
}

TEST(FaultsE2E, InputThatEndsAtARequiredQuestionEndsTheRun) {
  // The list of types comes with the type question each time it is asked, so a rejected "9" yields
  // the pair twice, while a blank scope repeats the scope question alone.
  const std::string catalogue_and_type = Catalogue() + Asked(kTypeQuestion);
  struct Case {
    const char* name;
    Stream stdin_stream;
    std::string input;
    std::string want;  // all of standard output
  };
  const std::string ended = std::string(kInputEnded) + "\n";
  const Case cases[] = {
      {"standard input closed", Stream::kClosed, "", catalogue_and_type + ended},
      {"standard input /dev/null", Stream::kDevNull, "", catalogue_and_type + ended},
      {"an empty pipe", Stream::kPipe, "", catalogue_and_type + ended},
      {"a rejected type, then the end", Stream::kPipe, "9\n",
       catalogue_and_type + catalogue_and_type + ended},
      {"ends at the scope", Stream::kPipe, "1\n",
       catalogue_and_type + Asked(kScopeQuestion) + ended},
      {"a blank scope, then the end", Stream::kPipe, "1\n \t\n",
       catalogue_and_type + Asked(kScopeQuestion) + Asked(kScopeQuestion) + ended},
      {"ends at the subject", Stream::kPipe, "feat\napi\n",
       catalogue_and_type + Asked(kScopeQuestion) + Asked(kSubjectQuestion) + ended},
      {"a scope without a newline, then the end", Stream::kPipe, "1\napi",
       catalogue_and_type + Asked(kScopeQuestion) + Asked(kSubjectQuestion) + ended},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempRepo repo;
    FakeGit git(repo);
    RunOptions options;
    options.stdin_stream = c.stdin_stream;
    options.input = c.input;
    // The environment is left empty, so RunGitMsgWith supplies the fake git's.
    RunResult result = RunGitMsgWith(repo, git, options);

    EXPECT_EQ(result.out, c.want);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_code, 1);
    // An unfinished questionnaire must not reach git at all.
    EXPECT_FALSE(git.Ran());
    EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
  }
}

TEST(FaultsE2E, OutputThatLeadsNowhereStillCommits) {
  struct Case {
    const char* name;
    Stream stdout_stream;
    Stream stderr_stream;
  };
  const Case cases[] = {
      {"standard output closed", Stream::kClosed, Stream::kPipe},
      {"standard output /dev/full", Stream::kDevFull, Stream::kPipe},
      {"standard output a pipe whose reader has gone", Stream::kReaderGone, Stream::kPipe},
      {"both outputs closed", Stream::kClosed, Stream::kClosed},
      {"both outputs /dev/full", Stream::kDevFull, Stream::kDevFull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempRepo repo;
    repo.Stage("a.txt", "a\n");
    RunOptions options;
    options.env = repo.Env();
    options.cwd = repo.path();
    options.input = kAnswers;
    options.stdout_stream = c.stdout_stream;
    options.stderr_stream = c.stderr_stream;
    RunResult result = e2e::Run(GitMsgBinary(), options);

    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, "");
    // Standard output is not collected in any row, and standard error only in the first three.
    // There this check shows that git-msg does not complain about the lost output.
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(repo.StoredMessage(), std::string(kMessage) + "\n");
    EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
  }
}

// With SIGCHLD ignored the kernel would reap git on its own, and the wait
// for it would fail with "no child processes" after the commit was made.
TEST(FaultsE2E, InheritedIgnoreOfSigchldStillCommits) {
  TempRepo repo;
  repo.Stage("a.txt", "a\n");
  RunOptions options;
  options.env = repo.Env();
  options.cwd = repo.path();
  options.input = kAnswers;
  // An ignored signal stays ignored across exec, so git-msg starts in this state without doing
  // anything itself.
  options.ignored_signals = {SIGCHLD};
  RunResult result = e2e::Run(GitMsgBinary(), options);

  EXPECT_EQ(result.exit_code, 0) << result.out;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out.compare(0, AllQuestionsOnce().size(), AllQuestionsOnce()), 0);
  // Real git's summary line starts with a branch name and a commit hash in brackets, so only the
  // part from the closing bracket on is compared.
  EXPECT_NE(result.out.find("] feat(api): add login\n"), std::string::npos) << result.out;
  EXPECT_EQ(repo.StoredMessage(), std::string(kMessage) + "\n");
  EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
}

// open() takes the lowest free descriptor. With standard output closed, the message file could
// become descriptor 1, and whatever is printed there would end up in the message.
TEST(FaultsE2E, ClosedStandardDescriptorsNeverHoldTheMessageFile) {
  struct Case {
    const char* name;
    Stream stdout_stream;
    Stream stderr_stream;
  };
  const Case cases[] = {
      {"standard output closed", Stream::kClosed, Stream::kPipe},
      {"standard error closed", Stream::kPipe, Stream::kClosed},
      {"both closed", Stream::kClosed, Stream::kClosed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempRepo repo;
    FakeGit git(repo);
    // What git-msg's own standard descriptors point to while git runs.
    const std::string seen = repo.home() + "/parent-descriptors";
    // The shell's -ef compares device and inode, so the message file is recognised whatever path
    // the link shows. A "message" line is written only on a match, and the link's target is noted
    // for each descriptor; with output closed "1 /dev/null" is expected.
    git.Then(R"sh(path=$(cat "$record/path")
for fd in 0 1 2; do
  if [ /proc/$PPID/fd/$fd -ef "$path" ]; then echo "$fd message" >>")sh"s + seen + R"sh("; fi
  echo "$fd $(readlink /proc/$PPID/fd/$fd || true)" >>")sh" + seen + R"sh("
done
)sh");
    RunOptions options;
    options.input = kAnswers;
    options.stdout_stream = c.stdout_stream;
    options.stderr_stream = c.stderr_stream;
    RunResult result = RunGitMsgWith(repo, git, options);

    std::string parent = ReadFile(seen);
    // An empty record would let the search for "message" below pass without evidence.
    EXPECT_NE(parent, "");
    EXPECT_EQ(parent.find("message"), std::string::npos) << parent;
    if (c.stdout_stream == Stream::kClosed) {
      EXPECT_NE(parent.find("1 /dev/null\n"), std::string::npos) << parent;
    }
    if (c.stderr_stream == Stream::kClosed) {
      EXPECT_NE(parent.find("2 /dev/null\n"), std::string::npos) << parent;
    }
    EXPECT_EQ(git.Message(), kMessage);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
  }
}

TEST(FaultsE2E, AnswerOf64MiBIsCommittedWhole) {
  TempRepo repo;
  repo.Stage("a.txt", "a\n");
  std::string body;
  // 64 MiB is 67108864 bytes, a multiple of the 16-byte piece, so the body ends at exactly that
  // size.
  body.reserve(64u << 20);
  while (body.size() < (64u << 20)) body += "0123456789abcdef";
  RunOptions options;
  options.env = repo.Env();
  options.cwd = repo.path();
  options.input = "1\nbig\nbody\n" + body + "\n\n\n";
  // Longer than the default of kPatience, since this much data passes through the pipe, the file
  // and git.
  options.timeout = std::chrono::seconds(100);
  RunResult result = e2e::Run(GitMsgBinary(), options);

  // Only the start of the output is shown on failure, as it could be very long.
  EXPECT_EQ(result.exit_code, 0) << result.out.substr(0, 2000);
  std::string stored = repo.StoredMessage();
  // 18 is the 15 bytes of "feat(big): body", the two newlines after it and the one that ends the
  // message.
  EXPECT_EQ(stored.size(), body.size() + 18);
  // EXPECT_TRUE keeps a failure from printing both 64 MiB strings, as EXPECT_EQ would.
  EXPECT_TRUE(stored == "feat(big): body\n\n" + body + "\n");
  EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
}

// Bytes that are not text stay as they were typed: trimming stops at them,
// the message file holds them unchanged, and git decides what to do.
const std::string kOddAnswers =
    "1\n"
    "s\xff" "c\0pe\n"
    "\x80 sub\0ject \xc0\n"
    "\xed\xa0\x80 half a surrogate\n"
    "\0\n"
    "#\xfe\xff\n"s;
// The s suffix covers all the joined pieces and keeps the NUL bytes, where a plain C string would
// end at the first. "s\xff" and "c" are separate because c is a hex digit and would be read into
// the escape. The breaking change answer is a single NUL, which is not blank, so it gets its
// section.
const std::string kOddMessage =
    "feat(s\xff" "c\0pe): \x80 sub\0ject \xc0\n\n"
    "\xed\xa0\x80 half a surrogate\n\n"
    "BREAKING CHANGE: \0\n\n"
    "Closes fix #\xfe\xff"s;

TEST(FaultsE2E, InvalidUtf8AndNulBytesReachTheMessageFileUnchanged) {
  TempRepo repo;
  FakeGit git(repo);
  RunResult result = git.RunGitMsg({}, kOddAnswers);

  // The fake git keeps a copy of the file's bytes, so this compares what git-msg wrote before real
  // git has any say.
  EXPECT_EQ(git.Message(), kOddMessage);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
}

TEST(FaultsE2E, RealGitDecidesOnInvalidUtf8AndNulBytes) {
  {
    // By default git would re-encode what is not UTF-8; a repository that
    // declares another encoding keeps the bytes exactly as git got them.
    SCOPED_TRACE("invalid UTF-8: committed as it is");
    TempRepo repo;
    // Must be set before the commit, since git reads it when it makes one.
    repo.Git({"config", "i18n.commitEncoding", "ISO-8859-1"});
    repo.Stage("a.txt", "a\n");
    RunResult result = repo.RunGitMsg({}, "1\ns\xff" "c\n\x80 sub\n\xed\xa0\x80\n\n#\xfe\n");
    EXPECT_EQ(result.exit_code, 0) << result.out;
    EXPECT_EQ(repo.StoredMessage(), "feat(s\xff" "c): \x80 sub\n\n\xed\xa0\x80\n\nCloses fix #\xfe\n");
    EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
  }
  {
    SCOPED_TRACE("a NUL byte: git refuses, and says so");
    TempRepo repo;
    repo.Stage("a.txt", "a\n");
    RunResult result = repo.RunGitMsg({}, kOddAnswers);
    // The exact code is left open; what matters is that git's refusal makes git-msg fail too.
    EXPECT_NE(result.exit_code, 0);
    // The output must run at least two bytes past the questions, more than a bare newline, so
    // git's own words were passed on.
    EXPECT_GT(result.out.size(), AllQuestionsOnce().size() + 1) << "git's explanation";
    EXPECT_FALSE(repo.HasCommit());
    EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace gitmsg::e2e
