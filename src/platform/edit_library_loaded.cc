#include "platform/edit_library.h"

#include <dlfcn.h>

#include <optional>

namespace gitmsg {
namespace {

// The soname of the library the package depends on.
constexpr const char* kLibrary = "libedit.so.2";

template <typename Call>
bool Find(void* library, const char* name, Call& call) {
  call = reinterpret_cast<Call>(dlsym(library, name));
  return call != nullptr;
}

std::optional<EditLibrary> Load() {
  void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  EditLibrary calls{};
  bool found = Find(library, "el_init", calls.init) && Find(library, "el_end", calls.end) &&
               Find(library, "el_get", calls.get) && Find(library, "el_wset", calls.wset) &&
               Find(library, "el_wget", calls.wget) &&
               Find(library, "el_wgets", calls.wgets) &&
               Find(library, "el_wline", calls.wline) &&
               Find(library, "el_cursor", calls.cursor) &&
               Find(library, "el_deletestr", calls.deletestr) &&
               Find(library, "el_winsertstr", calls.winsertstr);
  if (!found) return std::nullopt;
  return calls;
}

}  // namespace

// Loaded once, when first asked for, and kept to the end of the process, as
// the editor is; the table never changes after that.
const EditLibrary* LoadEditLibrary() {
  static const std::optional<EditLibrary> loaded = Load();
  return loaded ? &*loaded : nullptr;
}

}  // namespace gitmsg
