// The forms' questions to the X server, when Qt runs on X11: the frame and the window manager are
// asked there, since Qt does not tell the frame of a window before it is mapped.
#include "platform/x11/Fenstersystem.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace ui::x11 {

namespace {

// Qt's connection to the X server; none on any other platform.
xcb_connection_t* x11() {
    auto* x = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x ? x->connection() : nullptr;
}

struct Frei {
    void operator()(void* p) const { std::free(p); }
};
template <class T> using Antwort = std::unique_ptr<T, Frei>;

struct Trenne {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

xcb_window_t fensterVon(const QWidget* w) {
    return static_cast<xcb_window_t>(w->internalWinId());
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const Antwort<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The 32-bit values of a window property, if it has the given type.
std::optional<std::vector<std::uint32_t>> werte(xcb_connection_t* c, xcb_window_t fenster,
                                                xcb_atom_t name, xcb_atom_t typ) {
    const Antwort<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, fenster, name, typ, 0, 1024), nullptr));
    if (!r || r->type != typ || r->format != 32) {
        return std::nullopt;
    }
    const auto* anfang = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
    return std::vector<std::uint32_t>(anfang, anfang + xcb_get_property_value_length(r.get()) / 4);
}

xcb_window_t wurzel(xcb_connection_t* c, xcb_window_t fenster) {
    const Antwort<xcb_query_tree_reply_t> r(
        xcb_query_tree_reply(c, xcb_query_tree(c, fenster), nullptr));
    return r ? r->root : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

// The check window of the running window manager. It must name itself, or it is left over from
// one that has gone.
std::optional<xcb_window_t> pruefFenster(xcb_connection_t* c, xcb_window_t wurzelfenster) {
    const xcb_atom_t pruef = atom(c, "_NET_SUPPORTING_WM_CHECK");
    const auto aufWurzel = werte(c, wurzelfenster, pruef, XCB_ATOM_WINDOW);
    if (!aufWurzel || aufWurzel->size() != 1) {
        return std::nullopt;
    }
    const auto aufSich = werte(c, aufWurzel->front(), pruef, XCB_ATOM_WINDOW);
    if (!aufSich || *aufSich != *aufWurzel) {
        return std::nullopt;
    }
    return aufWurzel->front();
}

// The name the running window manager gives itself on its check window; empty without one.
QByteArray verwalterName(xcb_connection_t* c, xcb_window_t wurzelfenster) {
    const auto pruef = pruefFenster(c, wurzelfenster);
    if (!pruef) {
        return {};
    }
    const Antwort<xcb_get_property_reply_t> r(xcb_get_property_reply(
        c,
        xcb_get_property(c, 0, *pruef, atom(c, "_NET_WM_NAME"), XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
        nullptr));
    if (!r || r->format != 8) {
        return {};
    }
    return {static_cast<const char*>(xcb_get_property_value(r.get())),
            xcb_get_property_value_length(r.get())};
}

// Whether a running window manager announces the feature.
bool verwalterKann(xcb_connection_t* c, xcb_window_t wurzelfenster, xcb_atom_t merkmal) {
    if (!pruefFenster(c, wurzelfenster)) {
        return false;
    }
    const auto unterstuetzt = werte(c, wurzelfenster, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return unterstuetzt &&
           std::find(unterstuetzt->begin(), unterstuetzt->end(), merkmal) != unterstuetzt->end();
}

std::optional<QMargins> rahmenLaut(xcb_connection_t* c, xcb_window_t fenster, xcb_atom_t name) {
    const auto r = werte(c, fenster, name, XCB_ATOM_CARDINAL);
    if (!r || r->size() != 4) {
        return std::nullopt;
    }
    // left, right, top, bottom
    const auto& v = *r;
    return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                    static_cast<int>(v[3]));
}

// The manager answers the request by setting the property. Its change is awaited on a connection
// of the program's own: event masks are per client, and Qt's events are read by Qt. The wait is
// bounded, since a manager that announces the request may still ignore it.
//
// It blocks the GUI thread, and may: the window is mapped only once its place is known, so it
// would appear after the manager's answer also with a wait that does not block, and meanwhile
// nothing else of the program has anything to show. Measured on Xvfb over 10 starts, each with
// the first showing of the main window and both dialogs (30 waits), two cores at a load of 4
// to 7: under openbox a median of 3.7 ms, 25 of 30 under 9 ms, the other five 11 to 61 ms;
// without a window manager nothing is asked, 0.2 to 3 ms. A dialog asks again before every
// later showing, since closing it ends its window: over three runs of the desktop tests under
// openbox on two cores beside three busy loops, 105 dialog showings waited a median of 1.1 ms,
// 101 of them under 9 ms, the longest 33 ms.
constexpr std::chrono::milliseconds Frist(500);

std::optional<QMargins> warteAufRahmen(xcb_window_t wurzelfenster, xcb_window_t fenster,
                                       xcb_atom_t anfrage, xcb_atom_t ausmass) {
    const std::unique_ptr<xcb_connection_t, Trenne> c(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(c.get())) {
        return std::nullopt;
    }
    const std::uint32_t maske = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c.get(), fenster, XCB_CW_EVENT_MASK, &maske);
    xcb_client_message_event_t nachricht{};
    nachricht.response_type = XCB_CLIENT_MESSAGE;
    nachricht.format = 32;
    nachricht.window = fenster;
    nachricht.type = anfrage;
    xcb_send_event(c.get(), 0, wurzelfenster,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&nachricht));
    // Set before the mask took effect, the property is there already.
    if (const auto rahmen = rahmenLaut(c.get(), fenster, ausmass)) {
        return rahmen;
    }
    const auto ende = std::chrono::steady_clock::now() + Frist;
    for (;;) {
        while (const Antwort<xcb_generic_event_t> e{xcb_poll_for_event(c.get())}) {
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e.get());
            if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && p->window == fenster &&
                p->atom == ausmass && p->state == XCB_PROPERTY_NEW_VALUE) {
                if (const auto rahmen = rahmenLaut(c.get(), fenster, ausmass)) {
                    return rahmen;
                }
            }
        }
        const auto rest =
            std::chrono::ceil<std::chrono::milliseconds>(ende - std::chrono::steady_clock::now());
        if (xcb_connection_has_error(c.get()) || rest.count() <= 0) {
            return std::nullopt;
        }
        pollfd warten{xcb_get_file_descriptor(c.get()), POLLIN, 0};
        poll(&warten, 1, static_cast<int>(rest.count()));
    }
}

// Qt drops the presses and the close requests that reach a window blocked by a modal one; this
// filter sees them before it does.
class ModalWaechter : public QAbstractNativeEventFilter {
  public:
    ModalWaechter(xcb_connection_t* c, void (*holeNachVorn)(QWidget*))
        : protokolle_(atom(c, "WM_PROTOCOLS")), loeschen_(atom(c, "WM_DELETE_WINDOW")),
          holeNachVorn_(holeNachVorn) {
        const char name[] = "XInputExtension";
        const Antwort<xcb_query_extension_reply_t> r(
            xcb_query_extension_reply(c, xcb_query_extension(c, sizeof name - 1, name), nullptr));
        xi2_ = r && r->present ? r->major_opcode : 0;
    }

    bool nativeEventFilter(const QByteArray& art, void* nachricht, qintptr*) override {
        if (art == "xcb_generic_event_t") {
            const xcb_window_t ziel = blockierbar(static_cast<xcb_generic_event_t*>(nachricht));
            if (ziel != XCB_WINDOW_NONE) {
                // After Qt has dropped the event, outside of its event dispatch.
                QTimer::singleShot(0, qApp, [this, ziel] { holeModalFuer(ziel); });
            }
        }
        return false;
    }

  private:
    xcb_window_t blockierbar(const xcb_generic_event_t* e) const {
        switch (e->response_type & 0x7f) {
        case XCB_BUTTON_PRESS:
            return reinterpret_cast<const xcb_button_press_event_t*>(e)->event;
        case XCB_GE_GENERIC: {
            // Qt takes the pointer through XInput 2, so a press comes as one of its device
            // events rather than as a core event.
            const auto* g = reinterpret_cast<const xcb_ge_generic_event_t*>(e);
            if (xi2_ != 0 && g->extension == xi2_ && g->event_type == XCB_INPUT_BUTTON_PRESS) {
                return reinterpret_cast<const xcb_input_button_press_event_t*>(e)->event;
            }
            if (xi2_ != 0 && g->extension == xi2_ && g->event_type == XCB_INPUT_TOUCH_BEGIN) {
                return reinterpret_cast<const xcb_input_touch_begin_event_t*>(e)->event;
            }
            return XCB_WINDOW_NONE;
        }
        case XCB_CLIENT_MESSAGE: {
            const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
            if (m->format == 32 && m->type == protokolle_ && m->data.data32[0] == loeschen_) {
                return m->window;
            }
            return XCB_WINDOW_NONE;
        }
        default:
            return XCB_WINDOW_NONE;
        }
    }

    void holeModalFuer(xcb_window_t ziel) const {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || fensterVon(modal) == ziel) {
            return;
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (fensterVon(w) == ziel) {
                holeNachVorn_(modal);
                return;
            }
        }
    }

    xcb_atom_t protokolle_;
    xcb_atom_t loeschen_;
    void (*holeNachVorn_)(QWidget*);
    std::uint8_t xi2_ = 0;
};

} // namespace

std::optional<QMargins> erwarteterRahmen(QWidget* w) {
    xcb_connection_t* c = x11();
    const xcb_window_t fenster = fensterVon(w);
    if (!c || fenster == XCB_WINDOW_NONE) {
        return std::nullopt;
    }
    const xcb_window_t wurzelfenster = wurzel(c, fenster);
    const xcb_atom_t anfrage = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    if (wurzelfenster == XCB_WINDOW_NONE || !verwalterKann(c, wurzelfenster, anfrage)) {
        return std::nullopt;
    }
    // Qt's own requests for the window, its creation among them, must reach the server first.
    xcb_flush(c);
    return warteAufRahmen(wurzelfenster, fenster, anfrage, atom(c, "_NET_FRAME_EXTENTS"));
}

std::optional<QMargins> rahmen(QWidget* w) {
    xcb_connection_t* c = x11();
    if (!c) {
        return std::nullopt;
    }
    return rahmenLaut(c, fensterVon(w), atom(c, "_NET_FRAME_EXTENTS"));
}

// The Motif hints say so to every window manager that reads them; Qt's own leave resizing in and
// ask for resize handles. Openbox ignores the hints' minimise and maximise bits and leaves those
// buttons off only toolbar windows, so there the dialog says it is one, still a dialog for any
// manager that reads on.
void nurSchliessknopf(QWidget* w) {
    xcb_connection_t* c = x11();
    const xcb_window_t fenster = fensterVon(w);
    if (!c || fenster == XCB_WINDOW_NONE) {
        return;
    }
    constexpr std::uint32_t Funktionen = 1, Verzierungen = 2;
    constexpr std::uint32_t Verschieben = 4, Schliessen = 32;
    constexpr std::uint32_t Rand = 2, Titel = 8;
    const std::uint32_t motif[5] = {Funktionen | Verzierungen, Verschieben | Schliessen,
                                    Rand | Titel, 0, 0};
    const xcb_atom_t motifAtom = atom(c, "_MOTIF_WM_HINTS");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, fenster, motifAtom, motifAtom, 32, 5, motif);
    if (verwalterName(c, wurzel(c, fenster)) == "Openbox") {
        const xcb_atom_t arten[] = {atom(c, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
                                    atom(c, "_NET_WM_WINDOW_TYPE_DIALOG"),
                                    atom(c, "_NET_WM_WINDOW_TYPE_NORMAL")};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, fenster, atom(c, "_NET_WM_WINDOW_TYPE"),
                            XCB_ATOM_ATOM, 32, 3, arten);
    }
    xcb_flush(c);
}

void bildeWiederAb(QWidget* w) {
    xcb_connection_t* c = x11();
    if (!c || fensterVon(w) == XCB_WINDOW_NONE) {
        return;
    }
    xcb_map_window(c, fensterVon(w));
    xcb_flush(c);
}

void wacheUeberModales(void (*holeNachVorn)(QWidget*)) {
    static std::unique_ptr<ModalWaechter> waechter;
    if (!waechter) {
        if (xcb_connection_t* c = x11()) {
            waechter = std::make_unique<ModalWaechter>(c, holeNachVorn);
            QCoreApplication::instance()->installNativeEventFilter(waechter.get());
        }
    }
}

} // namespace ui::x11
