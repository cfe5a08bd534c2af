#include "commit/kept_message.h"

#include "commit/git.h"
#include "platform/output.h"
#include "text/shell_quote.h"
#include "text/unicode.h"

namespace gitmsg {
namespace {

// Where git keeps COMMIT_EDITMSG for the repository of the current
// directory: one line of output, from a git that ended with status 0.
std::optional<std::string> MessageFilePath(const std::string& git_path) {
  auto path = GitAnswer(git_path, {"rev-parse", "--git-path", "COMMIT_EDITMSG"});
  if (!path || Trim(*path).empty() || path->find('\n') != std::string::npos) {
    return std::nullopt;
  }
  return path;
}

}  // namespace

std::optional<std::string> KeepMessage(const std::string& git_path,
                                       std::string_view message) {
  auto path = MessageFilePath(git_path);
  if (!path || !WriteWholeFile(*path, message)) return std::nullopt;
  return path;
}

std::string KeptMessageHint(std::string_view kept_path, const CommitFlags& flags) {
  std::string quoted = ShellQuote(kept_path);
  std::string hint = "hint: the message is kept in " + quoted + "\n";
  hint += "hint: to commit it: git commit";
  for (const std::string& flag : CommitFlagArguments(flags)) {
    hint += ' ';
    hint += flag;
  }
  hint += " -F " + quoted + "\n";
  return hint;
}

}  // namespace gitmsg
