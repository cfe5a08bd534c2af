/*
 * Runs the git that FindGit finds and turns a nonzero exit into NotAWorkTree, carrying git's error
 * text.
 */
#include "commit/work_tree.h"

#include <variant>

#include "commit/git_commit.h"
#include "platform/child_process.h"

namespace gitmsg {

std::optional<NotAWorkTree> CheckWorkTree() {
  auto git = FindGit();
  auto* git_path = std::get_if<std::string>(&git);
  if (git_path == nullptr) return std::nullopt;
  ChildResult result = RunCapturingOutput(
      *git_path, {"git", "rev-parse", "--show-toplevel"}, ErrorStream::kAlone);
  auto* exited = std::get_if<Exited>(&result.end);
  // Signaled and StartFailed leave `exited` null, so they count as no verdict.
  if (exited == nullptr || exited->status == 0) return std::nullopt;
  return NotAWorkTree{std::move(result.output), exited->status};
}

}  // namespace gitmsg
