#include "platform/memory.h"

namespace gitmsg {

// Large pages on Windows need a privilege that users rarely hold: a plain
// reserve.
void ReserveLarge(std::string& text, size_t size) { text.reserve(size); }

}  // namespace gitmsg
