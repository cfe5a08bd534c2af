#include "commit/commit_check.h"

#include <variant>
#include <vector>

#include "commit/git.h"
#include "text/unicode.h"

namespace gitmsg {
namespace {

// git's status for "nothing to commit"; any other failure is an error, such
// as 128 outside a work tree.
constexpr int kNothingToCommit = 1;

std::vector<std::string> DryRun(const CommitFlags& flags, bool untracked) {
  std::vector<std::string> arguments{"commit", "--dry-run"};
  if (!untracked) arguments.emplace_back("-uno");
  for (std::string& flag : CommitFlagArguments(flags)) arguments.push_back(std::move(flag));
  return arguments;
}

}  // namespace

std::optional<CommitRefusal> CheckCommit(const CommitFlags& flags) {
  auto git = FindGit();
  auto* git_path = std::get_if<std::string>(&git);
  if (git_path == nullptr) return std::nullopt;
  // The long status goes nowhere: only a refusal needs words.
  auto decided = RunGit(*git_path, DryRun(flags, false), ErrorStream::kAlone);
  if (!decided || decided->status == 0) return std::nullopt;
  if (decided->status != kNothingToCommit) {
    return CommitRefusal{std::move(decided->output), true, decided->status};
  }
  auto told = RunGit(*git_path, DryRun(flags, true), ErrorStream::kCaptured);
  if (!told || told->status == 0) return std::nullopt;
  // Printed as the commit prints git's words (commit/git_commit.h).
  TrimInPlace(told->output);
  told->output += '\n';
  return CommitRefusal{std::move(told->output), told->status != kNothingToCommit, told->status};
}

}  // namespace gitmsg
