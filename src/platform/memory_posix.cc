#include "platform/memory.h"

#include <sys/mman.h>

#include <cstdint>

#include "platform/config.h"

namespace gitmsg {

void ReserveLarge(std::string& text, size_t size) {
  text.reserve(size);
#if GIT_MSG_HAVE_MADV_HUGEPAGE
  constexpr uintptr_t kHugePageSize = uintptr_t{2} << 20;
  uintptr_t begin = reinterpret_cast<uintptr_t>(text.data());
  uintptr_t end = begin + text.capacity();
  begin = (begin + kHugePageSize - 1) & ~(kHugePageSize - 1);
  end &= ~(kHugePageSize - 1);
  if (end <= begin) return;
  // Ignored on purpose: without the advice the room is merely slower to fill.
  (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

}  // namespace gitmsg
