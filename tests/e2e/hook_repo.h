#pragma once
// What the tests of git-msg -hook share: a repository with the hook
// installed as the README shows it, git's editors that note what they were
// given, and the six questions answered on a pseudo-terminal.

#include <string>
#include <vector>

#include "harness.h"

namespace gitmsg::e2e {

inline constexpr char kHook[] = "#!/bin/sh\nexec git-msg -hook \"$@\"\n";
inline constexpr char kGit[] = "/usr/bin/git";
inline constexpr char kHelp[] = "# Please enter the commit message for your changes.";

// What a person types at the six questions, and what the commit then holds.
inline const std::vector<std::string> kAnswers = {"1\n", "api\n", "add login\n",
                                                  "\n",  "\n",    "#3\n"};
inline constexpr char kMessage[] = "feat(api): add login\n\nCloses fix #3\n";

// A repository with the hook installed, git-msg first on PATH as `git-msg`
// (so that `git msg` runs it too), and two editors for git: "copy" keeps a
// copy of the file it was given in edited(), "add" does that and adds a
// line, as a person would.
class HookRepo {
 public:
  explicit HookRepo(const std::string& hook = kHook);

  const TempRepo& repo() const { return repo_; }
  const std::string& bin() const { return bin_; }

  Environment Env(const std::string& editor = "copy") const;

  // What git gave its editor last; empty if no editor ran.
  std::string Edited() const;
  std::string EditMsg() const;

  // git_commit_* files left beside git's message file or in TMPDIR.
  std::vector<std::string> Leftovers() const;

 private:
  TempRepo repo_;
  std::string bin_;
};

// The six questions in order, each answered as it appears.
void Answer(PtySession& session, const std::vector<std::string>& answers);

// How often `needle` shows in `text`; a question is looked for without the
// space that ends it, which a screen drops from a row's end.
int Count(const std::string& text, std::string needle);

}  // namespace gitmsg::e2e
