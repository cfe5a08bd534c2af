/*
 * Draws random names and tries each through temp_file_system until one is created, an error other
 * than a taken name comes back, or the attempts run out.
 */
#include "platform/temp_file.h"

#include <string>

#include "platform/random_bytes.h"

namespace gitmsg {
namespace {

constexpr int kMaxAttempts = 10000;
constexpr std::string_view kPrefix = "git_commit_";

uint32_t RandomNumber() {
  uint32_t number = 0;
  // The name is still tried exclusively, so a poor number costs only
  // retries.
  if (!RandomBytes(&number, sizeof number)) number ^= temp_file_system::ProcessNumber();
  return number;
}

}  // namespace

std::variant<TempFile, Error> TempFile::Create(std::string_view directory) {
  using temp_file_system::JoinDirectory;
  // Comes before the first file exists, so a signal just after creation finds its handler in
  // place.
  temp_file_system::InstallCleanupOnce();
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    std::string name(kPrefix);
    name += std::to_string(RandomNumber());
    std::string path = JoinDirectory(directory, name);
    temp_file_system::Attempt created = temp_file_system::CreateArmed(path);
    if (created.fd >= 0) return TempFile(std::move(path), created.fd);
    // Only a taken name is worth another draw; a missing folder would fail every time.
    if (!created.exists) {
      return Error{"open " + path + ": " + SystemReason(created.error)};
    }
  }
  return Error{"createtemp " + JoinDirectory(directory, kPrefix) + "*: file already exists"};
}

// On POSIX, a bare "x" with the name "n" gives "./n".
std::string PathBeside(std::string_view path, std::string_view name) {
  return temp_file_system::JoinDirectory(DirectoryOf(path), name);
}

}  // namespace gitmsg
