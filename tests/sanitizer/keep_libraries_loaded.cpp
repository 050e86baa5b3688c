// Linked into the sanitized processes that host the web engine: shared
// libraries stay loaded until the process ends.
//
// LeakSanitizer checks after the libraries' destructors have run, and by
// then libglvnd has unloaded Mesa (and Mesa its swrast driver when the X
// connection closed). What Mesa allocated and still holds in its globals
// then looks leaked, from a module that no longer has a name, so nothing
// could tell it from a leak of ours. Loaded, its globals are scanned like any
// other and hold it. Our own code never unloads a library.
#include <dlfcn.h>

// The executable's definition comes first in symbol lookup, so every
// library's dlclose() lands here.
extern "C" int dlclose(void* /*handle*/) noexcept { return 0; }
