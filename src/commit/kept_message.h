#pragma once
// Keeping a message that git refused, so the answers are not lost.
//
// KeepMessage asks the given git where the repository keeps its commit
// message file (`git rev-parse --git-path COMMIT_EDITMSG`, standard error
// discarded) and writes the message there. That file is git's own: git
// writes it for every commit it makes, so keeping the message adds nothing
// new to the repository. Any failure on the way (git not in a repository,
// an odd answer, a file that cannot be written) means nothing is kept.

#include <optional>
#include <string>
#include <string_view>

#include "commit/commit_flags.h"

namespace gitmsg {

// The path the message was written to, exactly as git printed it (relative
// to the current directory when relative), or nothing.
std::optional<std::string> KeepMessage(const std::string& git_path,
                                       std::string_view message);

// The two "hint:" lines, each ending in "\n", that name where the message
// is and the command that commits it, with the flags the commit had.
std::string KeptMessageHint(std::string_view kept_path, const CommitFlags& flags);

}  // namespace gitmsg
