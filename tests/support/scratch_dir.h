#pragma once
// A folder for one test, made under TMPDIR (or /tmp) and removed with
// everything in it when the test is done, as ninja's ScopedTempDir. A test
// that takes away a folder's permissions need not give them back: the
// removal does. Shared by the unit and the end-to-end tests.

#include <string>
#include <vector>

namespace gitmsg::test_support {

class ScratchDir {
 public:
  // Fails the test if the folder cannot be made; path() is empty then.
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  // The names in the folder itself, in no particular order, so that a test
  // sees what was left behind.
  std::vector<std::string> Entries() const;

 private:
  std::string path_;
};

}  // namespace gitmsg::test_support
