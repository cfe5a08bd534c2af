#pragma once
// The calls of libedit that the line editor makes.
//
// Where libedit is linked into the program, EditLibrary holds the linked
// calls. The Debian package instead loads the system's libedit when the
// first terminal question is asked, so that no other run pays for mapping it
// and binding its symbols at start; there LoadEditLibrary gives back nullptr
// when the library cannot be loaded, and answers are read as from a pipe.

#include <histedit.h>

namespace gitmsg {

struct EditLibrary {
  decltype(&el_init) init;
  decltype(&el_end) end;
  decltype(&el_get) get;
  decltype(&el_wset) wset;
  decltype(&el_wget) wget;
  decltype(&el_wgets) wgets;
  decltype(&el_wline) wline;
  decltype(&el_cursor) cursor;
  decltype(&el_deletestr) deletestr;
  decltype(&el_winsertstr) winsertstr;
};

const EditLibrary* LoadEditLibrary();

}  // namespace gitmsg
