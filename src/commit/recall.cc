#include "commit/recall.h"

#include <optional>
#include <string>
#include <variant>

#include "commit/git.h"
#include "commit/message_answers.h"
#include "platform/input.h"
#include "platform/temp_file.h"

namespace gitmsg {
namespace {

constexpr std::string_view kHookCopy = "GIT_MSG_EDITMSG";

void Add(const std::optional<std::string>& answer, std::vector<std::string>& into) {
  if (answer) into.push_back(*answer);
}

void Add(const MessageAnswers& answers, RecalledAnswers& recalled) {
  Add(answers.type, recalled.type);
  Add(answers.scope, recalled.scope);
  Add(answers.subject, recalled.subject);
  Add(answers.body, recalled.body);
  Add(answers.breaking_change, recalled.breaking_change);
  Add(answers.closes, recalled.closes);
}

// A commit's name on its first line, then a message: how git's log below
// prints HEAD, and how the hook's copy is kept.
struct NamedMessage {
  std::string_view commit;
  std::string_view message;
};

NamedMessage Split(std::string_view text) {
  size_t end = text.find('\n');
  if (end == std::string_view::npos) return {text, {}};
  return {text.substr(0, end), text.substr(end + 1)};
}

// HEAD's name and message, in UTF-8 whatever the repository's log encoding,
// without a signature whatever the user's log settings say.
std::optional<std::string> Head(const std::string& git_path) {
  return GitAnswer(git_path, {"-c", "i18n.logOutputEncoding=UTF-8", "log", "-1",
                              "--no-show-signature", "--format=%H%n%B", "HEAD", "--"});
}

// Where git keeps COMMIT_EDITMSG and where the hook's copy goes beside it.
struct MessagePaths {
  std::string commit_editmsg;
  std::string hook_copy;
};

std::optional<MessagePaths> Paths(const std::string& git_path) {
  auto answer = GitAnswer(git_path, {"rev-parse", "--git-path", "COMMIT_EDITMSG", "--git-path",
                                     std::string(kHookCopy)});
  if (!answer) return std::nullopt;
  NamedMessage lines = Split(*answer);
  if (lines.commit.empty() || lines.message.empty() ||
      lines.message.find('\n') != std::string_view::npos) {
    return std::nullopt;
  }
  return MessagePaths{std::string(lines.commit), std::string(lines.message)};
}

std::optional<std::string> Contents(const std::string& path) {
  auto content = ReadWholeFile(path);
  if (auto* text = std::get_if<std::string>(&content)) return std::move(*text);
  return std::nullopt;
}

// A message in the layout whose answers are not HEAD's.
void AddUnlessHeads(std::string_view message, const MessageAnswers& head,
                    RecalledAnswers& recalled) {
  // Compared as answers, so that git's clean-up of the message it stored
  // (the line ends at its end) does not count as a difference.
  MessageAnswers answers = AnswersOfMessage(message);
  if (answers.laid_out && answers != head) Add(answers, recalled);
}

}  // namespace

RecalledAnswers Recall(const CommitFlags& flags) {
  RecalledAnswers recalled;
  auto git = FindGit();
  auto* git_path = std::get_if<std::string>(&git);
  if (git_path == nullptr) return recalled;
  auto head_text = Head(*git_path);
  NamedMessage head = head_text ? Split(*head_text) : NamedMessage{};
  MessageAnswers head_answers;
  if (head_text) head_answers = AnswersOfMessage(head.message);
  if (auto paths = Paths(*git_path)) {
    if (auto kept = Contents(paths->commit_editmsg)) {
      AddUnlessHeads(*kept, head_answers, recalled);
    }
    if (auto copy = Contents(paths->hook_copy)) {
      NamedMessage hooked = Split(*copy);
      if (hooked.commit == head.commit) AddUnlessHeads(hooked.message, head_answers, recalled);
    }
  }
  if (flags.amend && head_text) Add(head_answers, recalled);
  return recalled;
}

void KeepForRecall(const std::string& message_path, std::string_view message) {
  // Before the first commit there is no HEAD to name: the line is empty.
  std::string head = GitAnswer({"rev-parse", "-q", "--verify", "HEAD"}).value_or("");
  auto created = TempFile::Create(DirectoryOf(message_path));
  auto* file = std::get_if<TempFile>(&created);
  if (file == nullptr) return;
  head += '\n';
  if (file->Write(head) || file->Write(message)) return;
  // Ignored on purpose: the message is in git's file all the same.
  (void)file->MoveOver(PathBeside(message_path, kHookCopy));
}

}  // namespace gitmsg
