/*
 * Moves whole files through binary streams, so bytes pass unchanged.
 */
#include "support/files.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace gitmsg::test_support {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void WriteFile(const std::string& path, const std::string& content, mode_t mode) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
  }
  // Set only after the inner scope has closed the stream; unlike a creation mode, it is not cut
  // down by the umask.
  chmod(path.c_str(), mode);
}

}  // namespace gitmsg::test_support
