/*
 * Turns a nonzero exit of git into its error text and status, and any other outcome into nothing.
 */
#include "commit/work_tree.h"

#include <variant>

#include "commit/git.h"

namespace gitmsg {

std::optional<NotAWorkTree> CheckWorkTree() {
  auto git = FindGit();
  auto* git_path = std::get_if<std::string>(&git);
  if (git_path == nullptr) return std::nullopt;
  // kAlone captures standard error only, so output holds git's complaint.
  auto reply = RunGit(*git_path, {"rev-parse", "--show-toplevel"}, ErrorStream::kAlone);
  if (!reply || reply->status == 0) return std::nullopt;
  return NotAWorkTree{std::move(reply->output), reply->status};
}

}  // namespace gitmsg
