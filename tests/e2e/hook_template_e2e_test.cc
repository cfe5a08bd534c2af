// git-msg -hook with a commit template, against a real git: a template is
// answered only where git's clean-up would leave nothing of it, and then the
// commit holds the message alone, with an editor and without one; any other
// template is left to git, which then does what it does without the hook.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "harness.h"
#include "hook_repo.h"

namespace gitmsg::e2e {
namespace {

// A template that git keeps text of unless it cuts at the scissors line.
constexpr char kTextBelowTheCut[] =
    "# Describe the change\n"
    "# ------------------------ >8 ------------------------\n"
    "Below the cut\n";
constexpr char kComments[] = "\n# Write a message\n#\n\n";

struct TemplateCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> config;
  std::string template_text;
  std::vector<std::string> args;  // the git command
  bool asks;
};

// Sets up `repo` for the case: its settings and its template.
void Configure(const TempRepo& repo, const TemplateCase& c) {
  WriteFile(repo.home() + "/template", c.template_text);
  repo.Git({"config", "commit.template", repo.home() + "/template"});
  repo.Git({"config", "alias.ci", "commit --no-edit"});
  for (const auto& [name, value] : c.config) repo.Git({"config", name, value});
}

// The same git command in the same set-up without the hook: what git does
// where git-msg leaves the template to it.
RunResult WithoutTheHook(const TemplateCase& c, const HookRepo& hooked, std::string& message) {
  TempRepo plain;
  plain.Stage("a.txt", "a\n");
  Configure(plain, c);
  RunOptions options;
  options.args = c.args;
  options.cwd = plain.path();
  options.env = plain.Env();
  SetEnv(options.env, "GIT_EDITOR", hooked.repo().home() + "/copy");
  options.stdin_stream = Stream::kDevNull;
  RunResult result = e2e::Run(kGit, options);
  message = plain.HasCommit() ? plain.StoredMessage() : "";
  return result;
}

TEST(HookTemplateE2E, AnswersATemplateOnlyWhereGitWouldKeepNothingOfIt) {
  const TemplateCase cases[] = {
      // Comments alone, committed without an editor, where git would keep
      // them: the commit holds the message alone.
      {"comments, git ci", {}, kComments, {"ci"}, true},
      {"; comments, --no-edit",
       {{"core.commentChar", ";"}},
       "\n; Write a message\n;\n\n",
       {"commit", "--no-edit"},
       true},
      {"comments, an editor", {}, kComments, {"commit"}, true},
      {"comments, strip, --no-edit",
       {{"commit.cleanup", "strip"}},
       kComments,
       {"commit", "--no-edit"},
       true},
      // Where git keeps comment lines, they are text.
      {"comments, whitespace", {{"commit.cleanup", "whitespace"}}, kComments, {"commit"}, false},
      {"blank lines, scissors", {{"commit.cleanup", "scissors"}}, "\n\n", {"commit"}, true},
      // Under auto no template line is a comment.
      {"auto, a # line, an editor",
       {{"core.commentChar", "auto"}},
       "# Write a message\n",
       {"commit"},
       false},
      {"auto, a # line, --no-edit",
       {{"core.commentChar", "auto"}},
       "# Write a message\n",
       {"commit", "--no-edit"},
       false},
      {"auto, blank lines, an editor", {{"core.commentChar", "auto"}}, "\n\n", {"commit"}, true},
      {"auto, blank lines, --no-edit",
       {{"core.commentChar", "auto"}},
       "\n\n",
       {"commit", "--no-edit"},
       true},
      // git cuts at the scissors line only under -v, commit.verbose, or
      // scissors with an editor.
      {"text below the cut, an editor", {}, kTextBelowTheCut, {"commit"}, false},
      {"text below the cut, --no-edit", {}, kTextBelowTheCut, {"commit", "--no-edit"}, false},
      {"text below the cut, -v", {}, kTextBelowTheCut, {"commit", "-v"}, true},
      {"text below the cut, commit.verbose, --no-edit",
       {{"commit.verbose", "true"}},
       kTextBelowTheCut,
       {"commit", "--no-edit"},
       true},
      {"blank above the cut, scissors",
       {{"commit.cleanup", "scissors"}},
       "\n# ------------------------ >8 ------------------------\nBelow the cut\n",
       {"commit"},
       true},
  };
  for (const TemplateCase& c : cases) {
    SCOPED_TRACE(c.name);
    HookRepo repo;
    Configure(repo.repo(), c);
    PtySession session(kGit, c.args, repo.repo().path(), repo.Env());
    if (c.asks) Answer(session, kAnswers);
    RunResult result = session.Wait();
    EXPECT_EQ(Count(result.out, kTypeQuestion), c.asks ? 1 : 0) << result.out;
    if (c.asks) {
      EXPECT_EQ(result.exit_code, 0) << result.out;
      EXPECT_EQ(repo.repo().StoredMessage(), kMessage);
    } else {
      std::string plain_message;
      RunResult plain = WithoutTheHook(c, repo, plain_message);
      EXPECT_EQ(result.exit_code, plain.exit_code) << result.out << "\n" << plain.err;
      EXPECT_EQ(repo.repo().HasCommit() ? repo.repo().StoredMessage() : "", plain_message);
    }
    EXPECT_EQ(repo.Leftovers(), std::vector<std::string>{});
  }
}

// With an editor, the editor shows the message, then the template and
// git's help; without one, git's file holds the message alone.
TEST(HookTemplateE2E, GitsFileHoldsTheMessageAboveTheTemplateOnlyForAnEditor) {
  for (bool editor : {true, false}) {
    SCOPED_TRACE(editor ? "git commit" : "git commit --no-edit");
    HookRepo repo;
    Configure(repo.repo(), {"", {}, kComments, {}, true});
    std::vector<std::string> args = {"commit"};
    if (!editor) args.emplace_back("--no-edit");
    PtySession session(kGit, args, repo.repo().path(), repo.Env());
    Answer(session, kAnswers);
    RunResult result = session.Wait();
    EXPECT_EQ(result.exit_code, 0) << result.out;
    if (editor) {
      std::string want = std::string(kMessage) + kComments + "\n" + kHelp;
      EXPECT_EQ(repo.Edited().substr(0, want.size()), want) << repo.Edited();
    } else {
      EXPECT_EQ(repo.Edited(), "");
      EXPECT_EQ(repo.EditMsg(), kMessage);
    }
    EXPECT_EQ(repo.repo().StoredMessage(), kMessage);
  }
}

}  // namespace
}  // namespace gitmsg::e2e
