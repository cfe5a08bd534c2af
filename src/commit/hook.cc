#include "commit/hook.h"

#include "commit/git.h"
#include "platform/process_setup.h"
#include "platform/temp_file.h"

namespace gitmsg {
namespace {

// git gives a hook at most the message file, the source and a commit.
constexpr size_t kMostArguments = 3;

}  // namespace

std::variant<HookPlan, Error> PlanHook(const std::vector<std::string_view>& arguments) {
  if (arguments.empty() || arguments[0].empty()) {
    return Error{"-hook: missing message file"};
  }
  if (arguments.size() > kMostArguments) {
    return Error{"-hook: too many arguments: git gives file, source and commit"};
  }
  HookStart start = HookStart::kLeave;
  // git gives no source rather than an empty one; an empty one comes from a
  // wrapper that passes "$2" whatever it holds.
  if (arguments.size() == 1 || arguments[1].empty()) {
    start = HookStart::kAsk;
  } else if (arguments[1] == "template") {
    start = HookStart::kAskUnlessText;
  }
  return HookPlan{std::string(arguments[0]), start};
}

namespace {

// The settings that commit/hook_template.h reads, as `git config -z
// --get-regexp` prints them; empty where none is set or git does not answer.
std::string CleanUpSettings() {
  return GitAnswer({"config", "-z", "--get-regexp", std::string(kCleanUpNames)}).value_or("");
}

}  // namespace

CleanUp ReadCleanUp() {
  return ParseCleanUp(CleanUpSettings(), EnvironmentValue("GIT_EDITOR") != ":");
}

HookFile LayOutHookFile(std::string_view message, std::string_view previous) {
  size_t end = message.find_last_not_of('\n');
  message = message.substr(0, end == std::string_view::npos ? 0 : end + 1);
  bool separated = previous.empty() || previous.front() == '\n';
  return HookFile{message, separated ? "\n" : "\n\n", previous};
}

std::optional<Error> WriteHookFile(const std::string& path, std::string_view message,
                                   std::string_view previous) {
  auto created = TempFile::Create(DirectoryOf(path));
  if (auto* error = std::get_if<Error>(&created)) return std::move(*error);
  TempFile& file = std::get<TempFile>(created);
  HookFile laid_out = LayOutHookFile(message, previous);
  for (std::string_view piece : {laid_out.message, laid_out.gap, laid_out.previous}) {
    if (auto error = file.Write(piece)) return error;
  }
  return file.MoveOver(path);
}

}  // namespace gitmsg
