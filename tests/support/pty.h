#pragma once
// A pseudo-terminal pair for tests: the test types on the master side and
// reads what was written to the terminal there; the slave side is the
// terminal a program or the code under test meets. Shared by the unit and
// the end-to-end tests.

#include <sys/types.h>

#include <string>
#include <vector>

namespace gitmsg::test_support {

enum class PtyModes {
  kQuiet,  // echo and output processing off: bytes pass as they are
  kAsNew,  // the modes of a new terminal, echo and "\n" as "\r\n" included
};

class Pty {
 public:
  explicit Pty(PtyModes modes = PtyModes::kQuiet);
  ~Pty();
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  bool ok() const { return master_ >= 0 && slave_ >= 0; }
  int master() const { return master_; }
  int slave() const { return slave_; }
  void CloseSlave();
  // Starts `argv` (its first element the program's path) with exactly
  // `env`, in `cwd`, in a session of its own whose controlling terminal is
  // the slave side, on its three standard descriptors; then closes the
  // slave side here, so that the master side sees the end of the
  // terminal's last user. Gives back the child's pid, or -1.
  pid_t Start(const std::vector<std::string>& argv, const std::string& cwd,
              const std::vector<std::string>& env);

 private:
  int master_ = -1;
  int slave_ = -1;
};

}  // namespace gitmsg::test_support
