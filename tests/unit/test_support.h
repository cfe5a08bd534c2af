#pragma once
// Small fixtures that several unit tests share: a scratch directory, an
// environment variable set for one scope, a pseudo-terminal pair, and a
// write that must go through whole.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gitmsg::test_support {

// A directory for one test. Files a test leaves behind show up in Entries()
// and are removed with the directory.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::vector<std::string> Entries() const;

 private:
  std::string path_;
};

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

// A pseudo-terminal pair with echo and output processing off; the test
// types on the master side.
class Pty {
 public:
  Pty();
  ~Pty();
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  bool ok() const { return master_ >= 0 && slave_ >= 0; }
  int master() const { return master_; }
  int slave() const { return slave_; }
  void CloseSlave();

 private:
  int master_ = -1;
  int slave_ = -1;
};

// One write(2) of all of `bytes`; false if it fell short.
bool WriteString(int fd, std::string_view bytes);

}  // namespace gitmsg::test_support
