#pragma once
// Whether `git commit` would have anything to commit here, asked before any
// question on a terminal, so that nobody types six answers for a commit that
// git would refuse.
//
// git decides, as it does for the commit itself: `git commit --dry-run` with
// the commit's flags (commit/commit_flags.h) says yes for staged changes, a
// merge or cherry-pick in progress, the first commit of a repository with
// files staged, and --amend. It is asked with -uno first, which decides the
// same but skips the search for untracked files; only where git says no is
// it asked again without, for the words git prints on a refused commit,
// untracked files included. Standard input is /dev/null. A git that cannot
// be found or started is left for the commit to report.

#include <optional>
#include <string>

#include "commit/commit_flags.h"

namespace gitmsg {

struct CommitRefusal {
  std::string words;  // what git printed, as a refused commit prints it
  bool on_errors;     // true where git printed an error (outside a work tree)
  int status;         // git's exit status, never 0
};

std::optional<CommitRefusal> CheckCommit(const CommitFlags& flags);

}  // namespace gitmsg
