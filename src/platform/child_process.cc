/*
 * Drains a child's output through the caller's reader, keeping the bytes until an append runs out
 * of memory.
 */
#include "platform/child_process.h"

#include <new>

namespace gitmsg {

bool ReadToEnd(const std::function<size_t(char*, size_t)>& read_piece, std::string& output) {
  bool kept = true;
  char chunk[65536];
  for (;;) {
    size_t got = read_piece(chunk, sizeof chunk);
    if (got == 0) return kept;
    if (!kept) continue;
    try {
      output.append(chunk, got);
    } catch (const std::bad_alloc&) {
      kept = false;
      // Swapping frees the buffer, where clear() would keep its capacity.
      std::string().swap(output);
    }
  }
}

}  // namespace gitmsg
