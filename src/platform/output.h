#pragma once
// Unbuffered output. Each call writes its whole piece with write(2), going on
// after interrupted and partial writes, so a question is on screen before the
// tool waits for its answer. A failed write (a closed descriptor, a full disk,
// a pipe whose reader has gone) is ignored: the run goes on.

#include <string_view>

namespace gitmsg {

// Writes all of `bytes` to `fd`; gives back false if some could not be written.
bool WriteAll(int fd, std::string_view bytes);

void Out(std::string_view text);  // standard output, failure ignored
void Err(std::string_view text);  // standard error, failure ignored

}  // namespace gitmsg
