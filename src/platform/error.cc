/*
 * Builds the out-of-memory error from the operation's name and the system's own reason.
 */
#include "platform/error.h"

namespace gitmsg {

Error NoMemory(std::string_view operation) {
  std::string message(operation);
  message += ": ";
  message += SystemReason(kOutOfMemoryCode);
  return Error{std::move(message)};
}

}  // namespace gitmsg
