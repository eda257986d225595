// A stand-in window manager that answers frame requests.
#include "Ersatzverwalter.h"

#include "Intern.h"
#include "XServer.h"

#include <poll.h>

#include <chrono>
#include <cstdint>

namespace xserver {

using intern::Antwort;
using intern::atom;

Ersatzverwalter::Ersatzverwalter(Antwortet art) : art_(art), c_(xcb_connect(nullptr, nullptr)) {
    wurzel_ = intern::wurzel(c_);
    pruef_ = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, pruef_, wurzel_, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    anfrage_ = atom(c_, "_NET_REQUEST_FRAME_EXTENTS");
    setze(wurzel_, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW, {pruef_}, c_);
    // A left-over announcement: the check window does not name itself.
    setze(pruef_, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW,
          {art == Antwortet::IstVerwaist ? wurzel_ : pruef_}, c_);
    setze(wurzel_, "_NET_SUPPORTED", XCB_ATOM_ATOM, {anfrage_}, c_);
    const std::uint32_t maske = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, wurzel_, XCB_CW_EVENT_MASK, &maske);
    // Selected before this returns: no request of the program's can come too early.
    intern::gleicheAb(c_);
    faden_ = std::thread([this] { beantworte(); });
}

Ersatzverwalter::~Ersatzverwalter() {
    fertig_ = true;
    faden_.join();
    for (const char* name : {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED"}) {
        xcb_delete_property(c_, wurzel_, atom(c_, name));
    }
    xcb_destroy_window(c_, pruef_);
    // Disconnecting sends nothing still buffered: without this the announcement stayed on the
    // root for every test after.
    intern::gleicheAb(c_);
    xcb_disconnect(c_);
}

void Ersatzverwalter::beantworte() {
    while (!fertig_) {
        pollfd warten{xcb_get_file_descriptor(c_), POLLIN, 0};
        poll(&warten, 1, 20);
        while (const Antwort<xcb_generic_event_t> e{xcb_poll_for_event(c_)}) {
            const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e.get());
            if ((e->response_type & 0x7f) != XCB_CLIENT_MESSAGE || m->type != anfrage_) {
                continue;
            }
            ++gefragt_;
            if (art_ == Antwortet::Nach100ms) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            if (art_ == Antwortet::Nach100ms || art_ == Antwortet::Sofort) {
                setze(m->window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, {1, 2, 3, 4}, c_);
            }
        }
    }
}

} // namespace xserver
