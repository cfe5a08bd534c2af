#pragma once
// git-msg as git's prepare-commit-msg hook: whether a run asks, and how the
// message goes into git's file.
//
// git calls the hook as `prepare-commit-msg FILE [SOURCE [SHA]]`. A plain
// `git commit` gives no source, a commit template gives "template"; -m and
// -F give "message" (which is how git-msg commits, so its own commits are
// never asked for twice), and merges, squashes, -c, -C and --amend give
// "merge", "squash" or "commit". Only the first two leave the message to
// the person committing, and a template only while it holds no text as git
// will clean it (commit/hook_template.h).
//
// Where an editor opens, the message goes above what git wrote (its
// commented help and the status, and under -v the scissors line and the
// diff), one empty line between, so that git's editor shows the help under
// the message and git's clean-up strips it. Without an editor git strips
// nothing but white space, so a template that was answered is replaced by
// the message alone: either way the commit holds the message alone.
// The file is replaced through a new one beside it and one rename (see
// platform/temp_file.h), so a run that ends half way leaves git's file
// whole.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "commit/hook_template.h"
#include "platform/error.h"

namespace gitmsg {

enum class HookStart {
  kAsk,            // no source (or an empty one): a plain `git commit`
  kAskUnlessText,  // a template: asked only if it holds no text
  kLeave,          // git has its message: nothing is read or written
};

struct HookPlan {
  std::string message_path;
  HookStart start;
};

// What git's arguments call for, from the arguments alone; an error when
// there is no message file among them, or when there are more than git
// gives (file, source, commit): a wrapper split a path at its spaces.
std::variant<HookPlan, Error> PlanHook(const std::vector<std::string_view>& arguments);

// How git will clean the message of this commit: the settings from one call
// of the git that commits (an empty set where git does not answer), and
// whether an editor opens on the file (GIT_EDITOR is not ":").
CleanUp ReadCleanUp();

// The bytes that replace git's file, in three pieces: the message without
// its trailing line ends, then a line end and, unless `previous` is empty
// or starts with an empty line, a second one, then `previous` as it was.
struct HookFile {
  std::string_view message;
  std::string_view gap;
  std::string_view previous;
};
HookFile LayOutHookFile(std::string_view message, std::string_view previous);

// Replaces the file at `path`, which held `previous`, with LayOutHookFile's
// bytes: written to a new file in the same folder, then renamed over it.
std::optional<Error> WriteHookFile(const std::string& path, std::string_view message,
                                   std::string_view previous);

}  // namespace gitmsg
