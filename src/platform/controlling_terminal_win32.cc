#include "platform/controlling_terminal.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace gitmsg {
namespace {

// The console's input or output buffer as a C runtime descriptor, or -1
// when the process has no console.
int OpenConsole(const wchar_t* name, int flags) {
  // Read and write access either way: setting a console's mode needs both.
  HANDLE handle =
      CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return -1;
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
  if (fd < 0) CloseHandle(handle);
  return fd;
}

}  // namespace

// The runtime's descriptors 0 and 1 are what input_win32.cc and
// output_win32.cc read and write, by their handles; _dup2 gives each its
// own copy of the console's handle. No child of ours gets those copies: git
// inherits only the handles child_process_win32.cc lists for it.
bool UseControllingTerminal() {
  int input = OpenConsole(L"CONIN$", _O_RDONLY);
  if (input < 0) return false;
  int output = OpenConsole(L"CONOUT$", _O_WRONLY);
  if (output < 0) {
    _close(input);
    return false;
  }
  bool placed = _dup2(input, 0) == 0 && _dup2(output, 1) == 0;
  _close(input);
  _close(output);
  return placed;
}

}  // namespace gitmsg
