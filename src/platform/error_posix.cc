#include "platform/error.h"

#include <errno.h>

#include "platform/reason_text_posix.h"

namespace gitmsg {

namespace {

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// Lowers the first letter where it only starts an ordinary word: a first
// word with another capital in it ("CPU", "I/O", "RFS") is written as it is.
std::string LowerFirst(std::string description, std::string fallback) {
  if (description.empty()) return fallback;
  size_t word_end = description.find(' ');
  if (word_end == std::string::npos) word_end = description.size();
  for (size_t i = 1; i < word_end; ++i) {
    if (IsUpper(description[i])) return description;
  }
  if (IsUpper(description[0])) {
    description[0] = static_cast<char>(description[0] - 'A' + 'a');
  }
  return description;
}

}  // namespace

std::string SystemReason(int errnum) {
  return LowerFirst(ErrnoDescription(errnum), "errno " + std::to_string(errnum));
}

std::string SignalReason(int signal_number) {
  return LowerFirst(SignalDescription(signal_number),
                    "signal " + std::to_string(signal_number));
}

const int kOutOfMemoryCode = ENOMEM;

}  // namespace gitmsg
