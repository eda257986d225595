// What the library's own files share and its users do not need: xcb replies freed as xcb wants,
// the root, atoms by name, a round trip, the pointer's part in wennGetrennt.
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace xserver::intern {

struct Frei {
    void operator()(void* p) const { std::free(p); }
};
// A reply, an event or an error.
template <class T> using Antwort = std::unique_ptr<T, Frei>;

xcb_window_t wurzel(xcb_connection_t* c);
// XCB_ATOM_NONE if it cannot be interned.
xcb_atom_t atom(xcb_connection_t* c, const char* name);
// A round trip: the server has handled everything sent before.
void gleicheAb(xcb_connection_t* c);

// Lives with the pointer's Xlib code: Xlib reports a broken connection its own way.
void zeigerWennGetrennt(void (*wenn)());

} // namespace xserver::intern
