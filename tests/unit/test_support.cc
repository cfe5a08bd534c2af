/*
 * Saves, changes and restores one environment variable, and sends a byte string out in a single
 * call.
 */
#include "test_support.h"

#include <stdlib.h>
#include <unistd.h>

namespace gitmsg::test_support {

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  // Copied before the change below, because setenv or unsetenv may invalidate getenv's pointer.
  if (const char* old = getenv(name)) old_ = old;
  if (value == nullptr) {
    unsetenv(name);
  } else {
    setenv(name, value, 1);
  }
}

ScopedEnv::~ScopedEnv() {
  if (old_) {
    setenv(name_, old_->c_str(), 1);
  } else {
    unsetenv(name_);
  }
}

bool WriteString(int fd, std::string_view bytes) {
  return write(fd, bytes.data(), bytes.size()) ==
         static_cast<ssize_t>(bytes.size());
}

}  // namespace gitmsg::test_support
