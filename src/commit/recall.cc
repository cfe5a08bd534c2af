#include "commit/recall.h"

#include <optional>
#include <string>
#include <variant>

#include "commit/git.h"
#include "commit/kept_message.h"
#include "commit/message_answers.h"
#include "platform/input.h"

namespace gitmsg {
namespace {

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

// HEAD's message, in UTF-8 whatever the repository's log encoding, without
// a signature whatever the user's log settings say.
std::optional<std::string> HeadMessage(const std::string& git_path) {
  return GitAnswer(git_path, {"-c", "i18n.logOutputEncoding=UTF-8", "log", "-1",
                              "--no-show-signature", "--format=%B", "HEAD", "--"});
}

std::optional<std::string> KeptMessage(const std::string& git_path) {
  auto path = MessageFilePath(git_path);
  if (!path) return std::nullopt;
  auto content = ReadWholeFile(*path);
  if (auto* text = std::get_if<std::string>(&content)) return std::move(*text);
  return std::nullopt;
}

}  // namespace

RecalledAnswers Recall(const CommitFlags& flags) {
  RecalledAnswers recalled;
  auto git = FindGit();
  auto* git_path = std::get_if<std::string>(&git);
  if (git_path == nullptr) return recalled;
  auto head = HeadMessage(*git_path);
  MessageAnswers head_answers;
  if (head) head_answers = AnswersOfMessage(*head);
  // Compared as answers, so that git's clean-up of the message it stored
  // (the line ends at its end) does not count as a difference.
  if (auto kept = KeptMessage(*git_path)) {
    MessageAnswers kept_answers = AnswersOfMessage(*kept);
    if (kept_answers.laid_out && (!head || kept_answers != head_answers)) {
      Add(kept_answers, recalled);
    }
  }
  if (flags.amend && head) Add(head_answers, recalled);
  return recalled;
}

}  // namespace gitmsg
