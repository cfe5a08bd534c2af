#include "commit/message_answers.h"

#include <algorithm>
#include <vector>

#include "questionnaire/questionnaire.h"
#include "text/unicode.h"

namespace gitmsg {
namespace {

constexpr std::string_view kBlockEnd = "\n\n";
constexpr std::string_view kScopeEnd = "): ";
constexpr std::string_view kBreakingChangePrefix = "BREAKING CHANGE: ";
constexpr std::string_view kClosesPrefix = "Closes fix ";

std::optional<std::string> Trimmed(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

// An answer as the questionnaire gives it: not empty, and trimmed already.
bool IsAnswer(std::string_view text) { return !text.empty() && Trim(text) == text; }

// The blocks between empty lines; nothing where one is empty or holds a line
// end, which no answer does.
std::optional<std::vector<std::string_view>> Blocks(std::string_view message) {
  std::vector<std::string_view> blocks;
  for (;;) {
    size_t end = message.find(kBlockEnd);
    std::string_view block = message.substr(0, end);
    if (block.empty() || block.find('\n') != std::string_view::npos) return std::nullopt;
    blocks.push_back(block);
    if (end == std::string_view::npos) return blocks;
    message.remove_prefix(end + kBlockEnd.size());
  }
}

// Takes the last block, after the header, when it is `prefix` and an answer.
std::optional<std::string> TakeLast(std::vector<std::string_view>& blocks,
                                    std::string_view prefix) {
  if (blocks.size() < 2 || !blocks.back().starts_with(prefix)) return std::nullopt;
  std::string_view answer = blocks.back().substr(prefix.size());
  if (!IsAnswer(answer)) return std::nullopt;
  blocks.pop_back();
  return std::string(answer);
}

bool IsTypeName(std::string_view name) {
  // Not std::ranges::any_of, which libc++ 14 lacks.
  return std::any_of(kCommitTypes.begin(), kCommitTypes.end(),
                     [name](const CommitType& type) { return type.name == name; });
}

// "<type>(<scope>): <subject>". A scope may hold "): " itself, so each place
// is tried until scope and subject are both answers.
bool ReadHeader(std::string_view header, MessageAnswers& answers) {
  size_t open = header.find('(');
  if (open == std::string_view::npos || !IsTypeName(header.substr(0, open))) return false;
  for (size_t close = header.find(kScopeEnd, open + 1); close != std::string_view::npos;
       close = header.find(kScopeEnd, close + 1)) {
    std::string_view scope = header.substr(open + 1, close - open - 1);
    std::string_view subject = header.substr(close + kScopeEnd.size());
    if (IsAnswer(scope) && IsAnswer(subject)) {
      answers.type = std::string(header.substr(0, open));
      answers.scope = std::string(scope);
      answers.subject = std::string(subject);
      return true;
    }
  }
  return false;
}

}  // namespace

MessageAnswers AnswersOfMessage(std::string_view message) {
  size_t end = message.find_last_not_of('\n');
  message = message.substr(0, end == std::string_view::npos ? 0 : end + 1);
  MessageAnswers answers;
  auto blocks = Blocks(message);
  if (blocks && blocks->size() <= 4 && ReadHeader(blocks->front(), answers)) {
    answers.closes = TakeLast(*blocks, kClosesPrefix);
    answers.breaking_change = TakeLast(*blocks, kBreakingChangePrefix);
    if (blocks->size() <= 2) {
      bool body = blocks->size() == 2 && IsAnswer((*blocks)[1]);
      if (body) answers.body = std::string((*blocks)[1]);
      if (blocks->size() == 1 || body) {
        answers.laid_out = true;
        return answers;
      }
    }
  }
  MessageAnswers first_line;
  first_line.subject = Trimmed(message.substr(0, message.find('\n')));
  return first_line;
}

}  // namespace gitmsg
