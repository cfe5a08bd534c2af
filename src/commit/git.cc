/*
 * Finds git along PATH, runs it as a child process and narrows the result in steps: RunGit reduces
 * a finished child to status and output, and GitAnswer keeps the output only for status 0. FindGit
 * alone says why it failed; the others fold every failure into an empty optional.
 */
#include "commit/git.h"

namespace gitmsg {

std::variant<std::string, Error> FindGit() {
  auto found = FindProgram("git");
  if (auto* path = std::get_if<std::string>(&found)) return std::move(*path);
  std::string message = "exec: \"git\": ";
  if (std::get<LookupFailure>(found) == LookupFailure::kRelative) {
    message += "cannot run executable found relative to current directory";
  } else {
    message += "executable file not found in ";
    message += kSearchPathName;
  }
  return Error{std::move(message)};
}

std::optional<GitReply> RunGit(const std::string& git_path,
                               const std::vector<std::string>& arguments,
                               ErrorStream errors) {
  std::vector<std::string> argv{"git"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  ChildResult result = RunCapturingOutput(git_path, argv, errors);
  auto* exited = std::get_if<Exited>(&result.end);
  // Lost output counts as no reply even after a normal exit, so callers never see a cut answer.
  if (exited == nullptr || result.output_lost) return std::nullopt;
  return GitReply{exited->status, std::move(result.output)};
}

std::optional<std::string> GitAnswer(const std::string& git_path,
                                     const std::vector<std::string>& arguments) {
  auto reply = RunGit(git_path, arguments);
  if (!reply || reply->status != 0) return std::nullopt;
  std::string& answer = reply->output;
  // Removes one line end at most: "a\n\n" gives "a\n", and "\n" gives an empty string, which still
  // counts as an answer.
  if (!answer.empty() && answer.back() == '\n') answer.pop_back();
  return std::move(answer);
}

std::optional<std::string> GitAnswer(const std::vector<std::string>& arguments) {
  auto git = FindGit();
  auto* git_path = std::get_if<std::string>(&git);
  if (git_path == nullptr) return std::nullopt;
  return GitAnswer(*git_path, arguments);
}

}  // namespace gitmsg
