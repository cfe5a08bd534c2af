#include "commit/hook.h"

#include "commit/git.h"
#include "platform/temp_file.h"

namespace gitmsg {
namespace {

// The characters git picks a comment character from under "auto".
constexpr std::string_view kAutoCommentCharacters = "#;@!$%^&|:";
constexpr std::string_view kScissors = " ------------------------ >8 ------------------------";

// Blank as git's clean-up sees it: nothing but spaces, tabs and carriage
// returns.
bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// The comment character or string a line starts with, or an empty view.
std::string_view CommentPrefix(std::string_view line, std::string_view comment_setting) {
  if (comment_setting == "auto") {
    bool comment = !line.empty() && kAutoCommentCharacters.find(line[0]) != std::string_view::npos;
    return comment ? line.substr(0, 1) : std::string_view();
  }
  std::string_view prefix = comment_setting.empty() ? "#" : comment_setting;
  return line.starts_with(prefix) ? prefix : std::string_view();
}

}  // namespace

std::variant<HookPlan, Error> PlanHook(const std::vector<std::string_view>& arguments) {
  if (arguments.empty() || arguments[0].empty()) {
    return Error{"-hook: missing message file"};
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

bool HoldsNoText(std::string_view content, std::string_view comment_setting) {
  while (!content.empty()) {
    size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    std::string_view prefix = CommentPrefix(line, comment_setting);
    // Below the scissors line git ignores everything, the diff of -v too.
    if (!prefix.empty() && line.substr(prefix.size()) == kScissors) return true;
    if (prefix.empty() && !IsBlank(line)) return false;
  }
  return true;
}

std::string CommentCharSetting() {
  return GitAnswer({"config", "core.commentChar"}).value_or("");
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
