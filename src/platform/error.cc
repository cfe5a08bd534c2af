#include "platform/error.h"

#include <string.h>

namespace gitmsg {

namespace {

std::string LowerFirst(const char* description, std::string fallback) {
  std::string reason = description != nullptr ? description : std::move(fallback);
  if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z') {
    reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
  }
  return reason;
}

}  // namespace

// The _np descriptions ignore the locale, so the text is the same everywhere.
std::string SystemReason(int errnum) {
  return LowerFirst(strerrordesc_np(errnum), "errno " + std::to_string(errnum));
}

std::string SignalReason(int signal_number) {
  return LowerFirst(sigdescr_np(signal_number),
                    "signal " + std::to_string(signal_number));
}

}  // namespace gitmsg
