#pragma once
// Whether the current directory is inside a work tree that git can commit
// in, asked before any question on a terminal, so that nobody types six
// answers for a commit that git would refuse.
//
// Runs `git rev-parse --show-toplevel` with the git that commits (see
// commit/git_commit.h), with /dev/null as its standard input and its
// standard output discarded. Only a git that ran and said no (outside a
// repository, or in a bare one) counts: a git that cannot be found or
// started is left for the commit to report.

#include <optional>
#include <string>

namespace gitmsg {

struct NotAWorkTree {
  std::string errors;  // what git printed on its standard error
  int status;          // git's exit status, never 0
};

std::optional<NotAWorkTree> CheckWorkTree();

}  // namespace gitmsg
