#pragma once
// The C library's own descriptions of errno values and signals, as it
// writes them ("No such file or directory", "Killed"), or an empty string
// where it has none for that number. The tool never sets a locale, so these
// are the untranslated texts.
//
// ErrnoDescription and SignalDescription take the system's call made for
// this where it has one (glibc's strerrordesc_np and sigdescr_np). The
// Portable ones give the same from strerror and strsignal alone; they are
// always built, so that a test can hold both side by side.

#include <string>

namespace gitmsg {

std::string ErrnoDescription(int errnum);
std::string SignalDescription(int signal_number);

std::string PortableErrnoDescription(int errnum);
// Real-time signals have no description: strsignal names them only by their
// offset from the first one, which says less than the number.
std::string PortableSignalDescription(int signal_number);

}  // namespace gitmsg
