#pragma once
// Small fixtures that several unit tests share: the scratch folder and the
// pseudo-terminal pair of tests/support (which the end-to-end tests share
// too), an environment variable set for one scope, and a write that must go
// through whole.

#include <optional>
#include <string>
#include <string_view>

#include "support/files.h"
#include "support/pty.h"
#include "support/scratch_dir.h"

namespace gitmsg::test_support {

// Sets an environment variable for one scope (unsets it for a null value)
// and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// One write(2) of all of `bytes`; false if it fell short.
bool WriteString(int fd, std::string_view bytes);

}  // namespace gitmsg::test_support
