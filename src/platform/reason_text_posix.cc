#include "platform/reason_text_posix.h"

#include <signal.h>
#include <string.h>

#include <climits>
#include <string_view>

#include "platform/config.h"

namespace gitmsg {
namespace {

std::string Copy(const char* text) { return text != nullptr ? text : ""; }

// strerror and strsignal make up a text for a number they have no
// description of, such as "Unknown error 134". It is the text they give for
// INT_MAX, which no system uses, with that number in place of INT_MAX.
bool IsMadeUp(std::string_view text, int number, std::string_view for_int_max) {
  const std::string max_digits = std::to_string(INT_MAX);
  size_t at = for_int_max.rfind(max_digits);
  if (at == std::string_view::npos) return text == for_int_max;
  std::string made_up(for_int_max.substr(0, at));
  made_up += std::to_string(number);
  made_up += for_int_max.substr(at + max_digits.size());
  return text == made_up;
}

}  // namespace

// strerror and strsignal may reuse one buffer, so each text is copied
// before the next call.
std::string PortableErrnoDescription(int errnum) {
  std::string for_int_max = Copy(strerror(INT_MAX));
  std::string text = Copy(strerror(errnum));
  return IsMadeUp(text, errnum, for_int_max) ? "" : text;
}

std::string PortableSignalDescription(int signal_number) {
#ifdef SIGRTMIN
  if (signal_number >= SIGRTMIN && signal_number <= SIGRTMAX) return "";
#endif
  std::string for_int_max = Copy(strsignal(INT_MAX));
  std::string text = Copy(strsignal(signal_number));
  return IsMadeUp(text, signal_number, for_int_max) ? "" : text;
}

std::string ErrnoDescription(int errnum) {
#if GIT_MSG_HAVE_STRERRORDESC_NP
  return Copy(strerrordesc_np(errnum));
#else
  return PortableErrnoDescription(errnum);
#endif
}

std::string SignalDescription(int signal_number) {
#if GIT_MSG_HAVE_SIGDESCR_NP
  return Copy(sigdescr_np(signal_number));
#else
  return PortableSignalDescription(signal_number);
#endif
}

}  // namespace gitmsg
