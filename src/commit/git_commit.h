#pragma once
// Committing a message through git.
//
// GitCommit writes the message to a private temporary file (see
// platform/temp_file.h), runs the git found along PATH as
// `git commit [--amend] [-S] -F <file>` in the current directory (the
// flags as commit/commit_flags.h spells them), prints
// git's combined output trimmed of surrounding white space and followed by
// "\n", and removes the file on every path. When git could not be found,
// could not start or was killed, nothing of its output is printed and the
// error comes back instead. So it does when git's output outgrows memory:
// git still runs to its end, and may have made the commit. When git ran and
// refused the commit, the message is kept in git's COMMIT_EDITMSG (see
// commit/kept_message.h) for another try.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "commit/commit_flags.h"
#include "commit/git.h"
#include "platform/error.h"

namespace gitmsg {

// Git ran to its end; `status` is its exit status (0: the commit was made).
// `kept_message` is where the message was kept after a refusal, as git
// printed the path.
struct GitExit {
  int status;
  std::optional<std::string> kept_message;
};

std::variant<GitExit, Error> GitCommit(std::string_view message, const CommitFlags& flags);

}  // namespace gitmsg
