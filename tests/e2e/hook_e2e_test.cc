// git-msg -hook as git's prepare-commit-msg hook, installed as the README
// shows it, with a real git in a temporary repository: a plain `git commit`
// asks on the terminal of the person committing; git's own messages, a run
// with nobody to ask and the tool's own commits are left alone.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "harness.h"
#include "hook_repo.h"
#include "tmux_screen.h"

namespace gitmsg::e2e {
namespace {

// `git commit` in tmux, as a person types it: the list and the six
// questions on the terminal, answers edited with the line editor's keys,
// and --no-edit committing what was typed.
TEST(HookE2E, PlainCommitAsksOnTheTerminal) {
  HookRepo repo;
  Environment env = repo.Env();
  SetEnv(env, "TERM", std::string("screen"));
  TmuxScreen screen({kGit, "commit", "--no-edit"}, repo.repo().path(), env, 100);
  screen.Play({{kTypeQuestion, 1, {"fe", "Tab", "Enter"}},
               {kScopeQuestion, 1, {"apx", "BSpace", "i", "Enter"}},
               {kSubjectQuestion, 1, {"login", "C-a", "add ", "Enter"}},
               {kBodyQuestion, 1, {"Enter"}},
               {kBreakingChangeQuestion, 1, {"Enter"}},
               {kClosesQuestion, 1, {"#3", "Enter"}}});
  RunResult result = screen.Wait();
  EXPECT_EQ(result.exit_code, 0) << result.out;
  for (const char* shown : {"[1] feat:", "[8] chore:", kTypeQuestion, kScopeQuestion,
                            kSubjectQuestion, kBodyQuestion, kClosesQuestion}) {
    EXPECT_EQ(Count(result.out, shown), 1) << shown << "\n" << result.out;
  }
  EXPECT_NE(result.out.find("] feat(api): add login"), std::string::npos) << result.out;
  EXPECT_EQ(repo.repo().StoredMessage(), kMessage);
  EXPECT_EQ(repo.Edited(), "") << "--no-edit ran the editor";
  EXPECT_EQ(repo.Leftovers(), std::vector<std::string>{});
}

// Through the hook, `git commit --no-edit` makes the very commit that git-msg
// makes from the same answers: same message, same tree, same dates.
TEST(HookE2E, CommitsWhatGitMsgCommits) {
  const std::vector<std::vector<std::string>> answer_sets = {
      kAnswers,
      {"2\n", "ui\n", "fix the button\n", "\n", "\n", "\n"},
      {"refactor\n", "核心\n", "拆分模块\n", "第一段\n", "old API gone\n", "#1, #2\n"},
      {"3\n", "docs\n", "  padded  \n", "body\n", "\n", "\n"},
  };
  for (const auto& answers : answer_sets) {
    SCOPED_TRACE(answers[2]);
    HookRepo hooked;
    PtySession session(kGit, {"commit", "--no-edit"}, hooked.repo().path(), hooked.Env());
    Answer(session, answers);
    RunResult result = session.Wait();
    EXPECT_EQ(result.exit_code, 0) << result.out;

    TempRepo plain;
    plain.Stage("a.txt", "a\n");
    std::string piped;
    for (const std::string& answer : answers) piped += answer;
    EXPECT_EQ(plain.RunGitMsg({}, piped).exit_code, 0);

    EXPECT_EQ(hooked.repo().StoredMessage(), plain.StoredMessage());
    EXPECT_EQ(hooked.repo().Git({"rev-parse", "HEAD"}), plain.Git({"rev-parse", "HEAD"}));
    EXPECT_EQ(hooked.Edited(), "") << "--no-edit ran the editor";
    EXPECT_EQ(hooked.Leftovers(), std::vector<std::string>{});
  }
}

// Without --no-edit git opens its editor on the file: the message on top,
// git's help under it (and with -v the diff below the scissors), and git's
// clean-up leaves the message alone in the commit.
TEST(HookE2E, GitsEditorShowsTheMessageAboveGitsHelp) {
  const std::string scissors = "# ------------------------ >8 ------------------------\n";
  for (bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "git commit -v" : "git commit");
    HookRepo repo;
    std::vector<std::string> args{"commit"};
    if (verbose) args.emplace_back("-v");
    PtySession session(kGit, args, repo.repo().path(), repo.Env());
    Answer(session, kAnswers);
    RunResult result = session.Wait();
    EXPECT_EQ(result.exit_code, 0) << result.out;
    std::string edited = repo.Edited();
    EXPECT_EQ(edited.substr(0, std::string(kMessage).size() + 1 + sizeof kHelp - 1),
              std::string(kMessage) + "\n" + kHelp)
        << edited;
    size_t cut = edited.find(scissors);
    EXPECT_EQ(cut != std::string::npos, verbose) << edited;
    if (verbose) {
      EXPECT_NE(edited.find("+a\n", cut), std::string::npos) << edited;
    }
    EXPECT_EQ(repo.repo().StoredMessage(), kMessage);
    EXPECT_EQ(repo.Leftovers(), std::vector<std::string>{});
  }
}

// git-msg commits with -F, which runs the hook again with the source
// "message": the questions are asked once.
TEST(HookE2E, GitMsgAsksOnceWithTheHookInstalled) {
  HookRepo repo;
  PtySession session(kGit, {"msg"}, repo.repo().path(), repo.Env());
  Answer(session, kAnswers);
  RunResult result = session.Wait();
  EXPECT_EQ(result.exit_code, 0) << result.out;
  EXPECT_EQ(Count(result.out, kTypeQuestion), 1) << result.out;
  EXPECT_EQ(Count(result.out, kClosesQuestion), 1) << result.out;
  EXPECT_EQ(repo.repo().StoredMessage(), kMessage);
  EXPECT_EQ(repo.Edited(), "");
}

// Where git has a message of its own, the hook asks nothing and leaves
// git's file as it was, on a terminal where asking would be possible.
TEST(HookE2E, LeavesGitsOwnMessagesAlone) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> before;  // git commands run first
    std::vector<std::string> args;                 // the git command on the terminal
    std::string want_message;
  };
  const std::vector<std::string> side_branch[] = {
      {"checkout", "-q", "-b", "side"},
      {"commit", "-q", "--allow-empty", "-m", "on the side"},
      {"checkout", "-q", "main"},
      {"commit", "-q", "--allow-empty", "-m", "on main"},
  };
  const Case cases[] = {
      {"-m", {}, {"commit", "-m", "typed with -m"}, "typed with -m\n"},
      {"-F", {}, {"commit", "-F", "../message"}, "from a file\n"},
      {"--amend", {{"commit", "-q", "-m", "first"}}, {"commit", "--amend"}, "first\n"},
      {"-c HEAD",
       {{"commit", "-q", "-m", "first"}},
       {"commit", "--allow-empty", "-c", "HEAD"},
       "first\n"},
      {"merge",
       {{"commit", "-q", "-m", "first"},
        side_branch[0],
        side_branch[1],
        side_branch[2],
        side_branch[3]},
       {"merge", "--no-ff", "--no-edit", "side"},
       "Merge branch 'side'\n"},
      {"merge --squash",
       {{"commit", "-q", "-m", "first"},
        {"checkout", "-q", "-b", "side"},
        {"commit", "-q", "--allow-empty", "-m", "on the side"},
        {"checkout", "-q", "main"},
        {"merge", "-q", "--squash", "side"}},
       {"commit", "--allow-empty", "--no-edit"},
       "Squashed commit of the following:\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HookRepo repo;
    WriteFile(repo.repo().home() + "/message", "from a file\n");
    for (const auto& command : c.before) {
      RunOptions options;
      options.args = command;
      options.cwd = repo.repo().path();
      options.env = repo.Env();
      options.stdin_stream = Stream::kDevNull;
      RunResult before = e2e::Run(kGit, options);
      ASSERT_EQ(before.exit_code, 0) << before.err;
    }
    PtySession session(kGit, c.args, repo.repo().path(), repo.Env());
    RunResult result = session.Wait();
    EXPECT_EQ(result.exit_code, 0) << result.out;
    EXPECT_EQ(result.out.find(kTypeQuestion), std::string::npos) << result.out;
    EXPECT_EQ(repo.repo().StoredMessage().substr(0, c.want_message.size()), c.want_message);
    EXPECT_EQ(repo.Leftovers(), std::vector<std::string>{});
  }
}

// An IDE's commit dialog, CI or cron: no controlling terminal. The hook
// steps aside and git goes on exactly as it would without it.
TEST(HookE2E, WithoutAControllingTerminalGitGoesOnAsWithoutTheHook) {
  HookRepo hooked;
  TempRepo plain;
  plain.Stage("a.txt", "a\n");
  WriteFile(plain.home() + "/add", ReadFile(hooked.repo().home() + "/add"), 0755);
  for (const TempRepo* repo : {&hooked.repo(), static_cast<const TempRepo*>(&plain)}) {
    RunOptions options;
    options.args = {"commit"};
    options.cwd = repo->path();
    options.env = repo->Env();
    SetEnv(options.env, "PATH", hooked.bin() + ":" + std::string(getenv("PATH")));
    SetEnv(options.env, "GIT_EDITOR", repo->home() + "/add");
    options.stdin_stream = Stream::kDevNull;
    options.new_session = true;
    RunResult result = e2e::Run(kGit, options);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out.find(kTypeQuestion), std::string::npos) << result.out;
    EXPECT_EQ(result.err, "");
  }
  EXPECT_EQ(hooked.Edited().substr(0, sizeof kHelp), std::string("\n") + kHelp);
  EXPECT_EQ(hooked.Edited(), ReadFile(plain.home() + "/edited"));
  EXPECT_EQ(hooked.repo().StoredMessage(), "typed in the editor\n");
  EXPECT_EQ(hooked.repo().Git({"rev-parse", "HEAD"}), plain.Git({"rev-parse", "HEAD"}));
  EXPECT_EQ(hooked.Leftovers(), std::vector<std::string>{});
}

// A commit template is asked for only while it holds nothing but blank and
// comment lines, with comments as core.commentChar has them.
TEST(HookE2E, AsksForATemplateOnlyWhenItHoldsNoText) {
  struct Case {
    std::string comment_char;  // empty: not set
    std::string template_text;
    bool asks;
  };
  const Case cases[] = {
      {"", "# what changed, and why\n\n", true},
      {"", "Reviewed-by: \n# who looked at it\n", false},
      {";", "; what changed, and why\n", true},
      {";", "# an issue number, not a comment\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.comment_char + "] " + c.template_text);
    HookRepo repo;
    WriteFile(repo.repo().home() + "/template", c.template_text);
    repo.repo().Git({"config", "commit.template", repo.repo().home() + "/template"});
    if (!c.comment_char.empty()) repo.repo().Git({"config", "core.commentChar", c.comment_char});
    PtySession session(kGit, {"commit"}, repo.repo().path(), repo.Env("add"));
    if (c.asks) Answer(session, kAnswers);
    RunResult result = session.Wait();
    EXPECT_EQ(result.exit_code, 0) << result.out;
    EXPECT_EQ(result.out.find(kTypeQuestion) != std::string::npos, c.asks) << result.out;
    std::string edited = repo.Edited();
    if (c.asks) {
      EXPECT_EQ(edited.substr(0, sizeof kMessage), std::string(kMessage) + "\n") << edited;
      EXPECT_EQ(repo.repo().StoredMessage(), std::string(kMessage) + "\ntyped in the editor\n");
    } else {
      EXPECT_EQ(edited.substr(0, c.template_text.size()), c.template_text) << edited;
    }
    EXPECT_EQ(repo.Leftovers(), std::vector<std::string>{});
  }
}

// Ctrl-C at a question ends git and the hook by the signal: no commit,
// git's file as git made it, nothing left behind.
TEST(HookE2E, CtrlCAtAQuestionAbortsTheCommit) {
  HookRepo repo;
  PtySession session(kGit, {"commit"}, repo.repo().path(), repo.Env());
  Answer(session, {"1\n"});
  ASSERT_TRUE(session.WaitFor(kScopeQuestion)) << session.output();
  session.Write("\x03");
  RunResult result = session.Wait();
  EXPECT_NE(result.exit_code, 0) << result.out;
  EXPECT_FALSE(repo.repo().HasCommit());
  EXPECT_EQ(repo.EditMsg().substr(0, sizeof kHelp), std::string("\n") + kHelp) << repo.EditMsg();
  EXPECT_EQ(repo.Edited(), "");
  EXPECT_EQ(repo.Leftovers(), std::vector<std::string>{});
}

// A hook that cannot do its work says why in one line, and git aborts.
TEST(HookE2E, FailuresAbortTheCommitWithOneLine) {
  struct Case {
    const char* name;
    std::string hook;
    bool asks;
    // The line on the terminal: its start and its end, where a random name
    // comes between.
    std::string want_start;
    std::string want_end;
  };
  const Case cases[] = {
      {"no file", "#!/bin/sh\nexec git-msg -hook\n", false, "-hook: missing message file", "\r\n"},
      {"a file that is not there", "#!/bin/sh\nexec git-msg -hook \"$1.gone\"\n", false,
       "open .git/COMMIT_EDITMSG.gone: no such file or directory", "\r\n"},
      // git gives at most three words; a wrapper that splits a path gives
      // more.
      {"more words than git gives", "#!/bin/sh\nexec git-msg -hook \"$@\" a b c\n", false,
       "-hook: too many arguments: git gives file, source and commit", "\r\n"},
      // A limit of one block on the size of the files it writes, with the
      // signal it would send ignored: the write fails with EFBIG.
      {"a file that cannot be written",
       "#!/bin/sh\ntrap '' XFSZ\nulimit -f 1\nexec git-msg -hook \"$@\"\n", true,
       "write .git/git_commit_", ": file too large\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HookRepo repo(c.hook);
    // git's file outgrows the limit with -v's diff.
    repo.repo().Stage("big.txt", std::string(8192, 'x') + "\n");
    PtySession session(kGit, {"commit", "-v"}, repo.repo().path(), repo.Env());
    if (c.asks) Answer(session, kAnswers);
    RunResult result = session.Wait();
    EXPECT_NE(result.exit_code, 0) << result.out;
    EXPECT_EQ(Count(result.out, c.want_start), 1) << result.out;
    size_t start = result.out.find(c.want_start);
    size_t end = result.out.find('\n', start);
    if (start != std::string::npos && end != std::string::npos) {
      std::string line = result.out.substr(start, end + 1 - start);
      EXPECT_TRUE(line.ends_with(c.want_end)) << line;
    }
    if (!c.asks) {
      EXPECT_EQ(result.out.find(kTypeQuestion), std::string::npos) << result.out;
    }
    EXPECT_FALSE(repo.repo().HasCommit());
    EXPECT_EQ(repo.EditMsg().substr(0, sizeof kHelp), std::string("\n") + kHelp);
    EXPECT_EQ(repo.Edited(), "");
    EXPECT_EQ(repo.Leftovers(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace gitmsg::e2e
