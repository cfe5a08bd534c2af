#pragma once
// Finding git and running it for an answer.
//
// Every git that git-msg runs is the one along PATH (platform/child_process.h
// resolves it before it starts), with /dev/null as its standard input. A git
// that could not be found or started, that was killed, or whose output
// outgrew memory gives no reply: the callers that only read an answer take
// that as no answer, and the commit itself reports it (commit/git_commit.h).

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/child_process.h"
#include "platform/error.h"

namespace gitmsg {

// The git along PATH, or why there is none.
std::variant<std::string, Error> FindGit();

// A git that ran to its end: its exit status and what it printed.
struct GitReply {
  int status;
  std::string output;
};

// Runs `git_path` with `arguments` (those after git's own name) and reads
// its output as `errors` says, or nothing where it did not run to its end.
std::optional<GitReply> RunGit(const std::string& git_path,
                               const std::vector<std::string>& arguments,
                               ErrorStream errors = ErrorStream::kDiscarded);

// What git printed on its standard output, without its final line end, when
// it ended with status 0; its standard error is discarded. Nothing
// otherwise. The first form runs the git along PATH.
std::optional<std::string> GitAnswer(const std::vector<std::string>& arguments);
std::optional<std::string> GitAnswer(const std::string& git_path,
                                     const std::vector<std::string>& arguments);

}  // namespace gitmsg
