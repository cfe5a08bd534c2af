#pragma once
// A commit message read back into the answers that made it, so that they
// can be offered again (commit/recall.h).
//
// A message in the layout GenerateCommit writes (commit/message.h) gives
// back its six answers: the type's name, the scope, the subject, and the
// blocks of the description, "BREAKING CHANGE: " and "Closes fix ", each
// only if present. Line ends at the message's end do not count, so a message
// as git stored it reads as the one git-msg wrote. Where the layout leaves
// two readings (a description that starts with "BREAKING CHANGE: "), the
// later question takes the text: either reading lays out the same message
// again. Any other message gives back only its first line, as the subject.
// In the layout each answer is as the questionnaire gives it: not empty, and
// trimmed. The first line of another message is trimmed, and none if empty.

#include <optional>
#include <string>
#include <string_view>

namespace gitmsg {

struct MessageAnswers {
  bool laid_out = false;  // the message is in git-msg's layout
  std::optional<std::string> type;
  std::optional<std::string> scope;
  std::optional<std::string> subject;
  std::optional<std::string> body;
  std::optional<std::string> breaking_change;
  std::optional<std::string> closes;

  bool operator==(const MessageAnswers&) const = default;
};

MessageAnswers AnswersOfMessage(std::string_view message);

}  // namespace gitmsg
