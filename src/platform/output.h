#pragma once
// Unbuffered output. Each call writes its whole piece with write(2), going on
// after interrupted and partial writes, so a question is on screen before the
// tool waits for its answer. A failed write (a closed descriptor, a full disk,
// a pipe whose reader has gone) is ignored: the run goes on. On Windows the
// bytes go out with WriteFile as they are (no "\r\n" for "\n"), or as
// UTF-16 with WriteConsoleW where the handle is a console.

#include <string>
#include <string_view>

namespace gitmsg {

// Writes all of `bytes` to `fd`; gives back false if some could not be written.
bool WriteAll(int fd, std::string_view bytes);

void Out(std::string_view text);  // standard output, failure ignored
void Err(std::string_view text);  // standard error, failure ignored

// Makes `path` hold exactly `bytes`: creates it with mode 0666 less the
// umask, or truncates it. Gives back false if opening, writing or closing
// failed; the file may then hold part of `bytes`.
bool WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace gitmsg
