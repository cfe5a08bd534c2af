/*
 * Makes a uniquely named folder and deletes its whole tree on destruction. An empty path_ marks a
 * folder that was never made: the destructor then removes nothing.
 */
#include "support/scratch_dir.h"

#include <dirent.h>
#include <errno.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gitmsg::test_support {
namespace {

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return names;
}

// Symbolic links are removed, never followed.
void RemoveTree(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return;
  if (S_ISDIR(status.st_mode)) {
    // Listing a folder and removing its entries need read, write and search permission, which a
    // test may have taken away.
    chmod(path.c_str(), 0700);
    // Names returns a finished list with the folder closed again, so deleting does not disturb a
    // running readdir.
    for (const std::string& name : Names(path)) RemoveTree(path + "/" + name);
    rmdir(path.c_str());
  } else {
    unlink(path.c_str());
  }
}

}  // namespace

ScratchDir::ScratchDir() {
  const char* base = getenv("TMPDIR");
  std::string pattern = base != nullptr && *base != '\0' ? base : "/tmp";
  pattern += "/git-msg-test-XXXXXX";
  // mkdtemp writes the chosen name over the X's in `pattern` itself.
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "mkdtemp " << pattern << ": " << strerror(errno);
    return;
  }
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  if (!path_.empty()) RemoveTree(path_);
}

std::vector<std::string> ScratchDir::Entries() const { return Names(path_); }

}  // namespace gitmsg::test_support
