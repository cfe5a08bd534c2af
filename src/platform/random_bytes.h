#pragma once
// Random bytes from the kernel's source, for names that must not be guessed.

#include <cstddef>

namespace gitmsg {

// Fills `buffer` with `size` random bytes, `size` at most 256; false when
// the system could not give them.
bool RandomBytes(void* buffer, size_t size);

}  // namespace gitmsg
