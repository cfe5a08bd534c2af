#include "platform/output.h"

namespace gitmsg {

void Out(std::string_view text) {
  // Ignored on purpose: a lost question text must not stop the run.
  (void)WriteAll(1, text);
}

void Err(std::string_view text) {
  // Ignored on purpose, as for standard output.
  (void)WriteAll(2, text);
}

}  // namespace gitmsg
