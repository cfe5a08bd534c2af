/*
 * Hands out one constant table of the linked libedit calls, never null.
 */
#include "platform/edit_library.h"

namespace gitmsg {
namespace {

// Filled by position, so the order must follow EditLibrary's fields.
constexpr EditLibrary kLinked{
    &el_init,  &el_end,   &el_get,    &el_wset,      &el_wget,
    &el_wgets, &el_wline, &el_cursor, &el_deletestr, &el_winsertstr,
};

}  // namespace

const EditLibrary* LoadEditLibrary() { return &kLinked; }

}  // namespace gitmsg
