#pragma once
// The flags git-msg passes on to `git commit`, as one value, and the one
// place that spells them as git's arguments. The commit, the check made
// before the questions and the hint after a refusal all read them from here,
// so that a new flag is added to the options and to this file alone.

#include <string>
#include <vector>

namespace gitmsg {

struct CommitFlags {
  bool amend = false;  // --amend: replace the previous commit
  bool sign = false;   // -S: sign the commit
};

// git's arguments for `flags`, in the order they are given: --amend, then -S.
std::vector<std::string> CommitFlagArguments(const CommitFlags& flags);

}  // namespace gitmsg
