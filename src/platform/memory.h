#pragma once
// Room for texts of many megabytes. The first touch of each page is most of
// what holding a long answer costs (a fault per 4 KiB page), so a large
// reservation asks the system to back it with huge pages where it can.

#include <cstddef>
#include <string>

namespace gitmsg {

// Reserves room for `size` bytes in `text` and advises huge pages for the
// whole 2 MiB-aligned part of that room. Only advice: where the system has
// no huge pages, or the room is too small, this is a plain reserve; like
// one, it throws std::bad_alloc when the room cannot be had.
void ReserveLarge(std::string& text, size_t size);

}  // namespace gitmsg
