/*
 * Asks the system's preferred generator for the bytes; an NTSTATUS of zero or above means success.
 */
#include "platform/random_bytes.h"

#include <windows.h>
#include <bcrypt.h>

namespace gitmsg {

bool RandomBytes(void* buffer, size_t size) {
  return BCryptGenRandom(nullptr, static_cast<PUCHAR>(buffer), static_cast<ULONG>(size),
                         BCRYPT_USE_SYSTEM_PREFERRED_RNG) >= 0;
}

}  // namespace gitmsg
