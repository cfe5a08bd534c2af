/*
 * Writes the message to a temporary file, has git commit from it and prints what git said.
 * GitCommit goes step by step and returns the first Error it meets, so git is not started unless
 * the whole message was written. The TempFile stays inside `created` until GitCommit returns, and
 * so outlives the child that reads it by path.
 */
#include "commit/git_commit.h"

#include <string>
#include <vector>

#include "commit/kept_message.h"
#include "platform/child_process.h"
#include "platform/output.h"
#include "platform/temp_file.h"
#include "text/unicode.h"

namespace gitmsg {
namespace {

// Why git did not run to its end, or nothing when it did.
std::optional<Error> Failure(const ChildResult& result,
                             const std::string& git_path) {
  if (auto* signaled = std::get_if<Signaled>(&result.end)) {
    std::string message = "signal: " + SignalReason(signaled->signal_number);
    if (signaled->core_dumped) message += " (core dumped)";
    return Error{std::move(message)};
  }
  if (auto* failed = std::get_if<StartFailed>(&result.end)) {
    return Error{"fork/exec " + git_path + ": " + SystemReason(failed->errnum)};
  }
  // GitCommit takes nothing here to mean that `end` holds Exited and reads it with std::get, which
  // throws for another kind.
  return std::nullopt;
}

// The arguments git gets, its own name first.
std::vector<std::string> GitArguments(const CommitFlags& flags,
                                      const std::string& message_path) {
  std::vector<std::string> arguments{"git", "commit"};
  for (std::string& flag : CommitFlagArguments(flags)) arguments.push_back(std::move(flag));
  arguments.emplace_back("-F");
  arguments.push_back(message_path);
  return arguments;
}

}  // namespace

std::variant<GitExit, Error> GitCommit(std::string_view message, const CommitFlags& flags) {
  auto created = TempFile::Create(TempDirectory());
  if (auto* error = std::get_if<Error>(&created)) return std::move(*error);
  TempFile& file = std::get<TempFile>(created);
  if (auto error = file.Write(message)) return std::move(*error);

  auto git = FindGit();
  if (auto* error = std::get_if<Error>(&git)) return std::move(*error);
  const std::string& git_path = std::get<std::string>(git);

  ChildResult result =
      RunCapturingOutput(git_path, GitArguments(flags, file.path()));
  // Comes before the output_lost check, so a killed git is reported by its signal even if output
  // was lost too.
  if (auto error = Failure(result, git_path)) return std::move(*error);
  if (result.output_lost) {
    return NoMemory("read git output");
  }
  // Trimmed where it lies: a copy of an output of any size could fail.
  TrimInPlace(result.output);
  Out(result.output);
  Out("\n");
  int status = std::get<Exited>(result.end).status;
  if (status == 0) return GitExit{status, std::nullopt};
  // Any nonzero status, such as 1 or 128, keeps the message, passed as text because the temporary
  // file does not outlast this call.
  return GitExit{status, KeepMessage(git_path, message)};
}

}  // namespace gitmsg
