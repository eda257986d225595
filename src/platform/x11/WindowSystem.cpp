// The forms' questions to the X server, when Qt runs on X11: Qt does not tell the frame of a
// window before it is mapped, nor act on a click at a blocked window or on a window another
// client destroyed.
#include "platform/x11/WindowSystem.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace ui::x11 {

namespace {

// Qt's connection to the X server; none on any other platform.
xcb_connection_t* x11() {
    auto* x = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x ? x->connection() : nullptr;
}

struct Free {
    void operator()(void* p) const { std::free(p); }
};
template <class T> using Reply = std::unique_ptr<T, Free>;

xcb_window_t windowOf(const QWidget* w) {
    return static_cast<xcb_window_t>(w->internalWinId());
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The 32-bit values of a window property, if it has the given type.
std::optional<std::vector<std::uint32_t>> values(xcb_connection_t* c, xcb_window_t window,
                                                 xcb_atom_t name, xcb_atom_t type) {
    const Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 1024), nullptr));
    if (!r || r->type != type || r->format != 32) {
        return std::nullopt;
    }
    const auto* first = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
    return std::vector<std::uint32_t>(first, first + xcb_get_property_value_length(r.get()) / 4);
}

xcb_window_t rootOf(xcb_connection_t* c, xcb_window_t window) {
    const Reply<xcb_query_tree_reply_t> r(
        xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    return r ? r->root : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

// The check window of the running window manager. It must name itself, or it is left over from
// one that has gone.
std::optional<xcb_window_t> checkWindow(xcb_connection_t* c, xcb_window_t root) {
    const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    const auto onRoot = values(c, root, check, XCB_ATOM_WINDOW);
    if (!onRoot || onRoot->size() != 1) {
        return std::nullopt;
    }
    const auto onItself = values(c, onRoot->front(), check, XCB_ATOM_WINDOW);
    if (!onItself || *onItself != *onRoot) {
        return std::nullopt;
    }
    return onRoot->front();
}

// The name the running window manager gives itself on its check window; empty without one.
QByteArray managerName(xcb_connection_t* c, xcb_window_t root) {
    const auto check = checkWindow(c, root);
    if (!check) {
        return {};
    }
    const Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        c,
        xcb_get_property(c, 0, *check, atom(c, "_NET_WM_NAME"), XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
        nullptr));
    if (!r || r->format != 8) {
        return {};
    }
    return {static_cast<const char*>(xcb_get_property_value(r.get())),
            xcb_get_property_value_length(r.get())};
}

// Whether a running window manager announces the feature.
bool managerSupports(xcb_connection_t* c, xcb_window_t root, xcb_atom_t feature) {
    if (!checkWindow(c, root)) {
        return false;
    }
    const auto supported = values(c, root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return supported &&
           std::find(supported->begin(), supported->end(), feature) != supported->end();
}

std::optional<QMargins> frameExtents(xcb_connection_t* c, xcb_window_t window) {
    const auto v = values(c, window, atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
    if (!v || v->size() != 4) {
        return std::nullopt;
    }
    // left, right, top, bottom
    return QMargins(static_cast<int>((*v)[0]), static_cast<int>((*v)[2]), static_cast<int>((*v)[1]),
                    static_cast<int>((*v)[3]));
}

// Qt drops the presses and the close requests that reach a window blocked by a modal one, and
// keeps a window that another client destroyed for alive; this filter sees those events first.
class Watcher : public QAbstractNativeEventFilter {
  public:
    Watcher(xcb_connection_t* c, void (*fetchModal)(QWidget*))
        : protocols_(atom(c, "WM_PROTOCOLS")), deleteWindow_(atom(c, "WM_DELETE_WINDOW")),
          fetchModal_(fetchModal) {
        const char name[] = "XInputExtension";
        const Reply<xcb_query_extension_reply_t> r(
            xcb_query_extension_reply(c, xcb_query_extension(c, sizeof name - 1, name), nullptr));
        xi2_ = r && r->present ? r->major_opcode : 0;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") {
            return false;
        }
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if (e->response_type == 0) {
            // Qt's own requests for a window that is gone fail, and tell nothing.
            const auto* error = reinterpret_cast<const xcb_generic_error_t*>(e);
            return std::find(destroyed_.begin(), destroyed_.end(), error->resource_id) !=
                   destroyed_.end();
        }
        if ((e->response_type & 0x7f) == XCB_DESTROY_NOTIFY) {
            const xcb_window_t gone =
                reinterpret_cast<const xcb_destroy_notify_event_t*>(e)->window;
            if (QWidget* w = topLevel(gone); w && w->isVisible()) {
                if (destroyed_.size() >= 16) {
                    destroyed_.erase(destroyed_.begin());
                }
                destroyed_.push_back(gone);
                QTimer::singleShot(0, w, [w = QPointer<QWidget>(w)] {
                    if (w) {
                        w->close();
                    }
                });
            }
            return false;
        }
        if (const xcb_window_t target = blockable(e); target != XCB_WINDOW_NONE) {
            // After Qt has dropped the event, outside of its event dispatch.
            QTimer::singleShot(0, qApp, [this, target] {
                QWidget* modal = QApplication::activeModalWidget();
                if (modal && windowOf(modal) != target && topLevel(target)) {
                    fetchModal_(modal);
                }
            });
        }
        return false;
    }

  private:
    static QWidget* topLevel(xcb_window_t window) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (windowOf(w) == window) {
                return w;
            }
        }
        return nullptr;
    }

    xcb_window_t blockable(const xcb_generic_event_t* e) const {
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
            if (m->format == 32 && m->type == protocols_ && m->data.data32[0] == deleteWindow_) {
                return m->window;
            }
            return XCB_WINDOW_NONE;
        }
        default:
            return XCB_WINDOW_NONE;
        }
    }

    xcb_atom_t protocols_;
    xcb_atom_t deleteWindow_;
    void (*fetchModal_)(QWidget*);
    std::uint8_t xi2_ = 0;
    std::vector<std::uint32_t> destroyed_; // the last windows other clients destroyed
};

} // namespace

std::optional<QMargins> expectedFrame(QWidget* w) {
    xcb_connection_t* c = x11();
    const xcb_window_t window = windowOf(w);
    if (!c || window == XCB_WINDOW_NONE) {
        return std::nullopt;
    }
    const xcb_window_t root = rootOf(c, window);
    const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    if (root == XCB_WINDOW_NONE || !managerSupports(c, root, request)) {
        return std::nullopt;
    }
    // The manager answers by setting the property, which is read back on Qt's own connection:
    // Qt takes that connection's events itself. Bounded, since a manager that announces the
    // request may still ignore it; the window is mapped only once its place is known anyway.
    xcb_delete_property(c, window, atom(c, "_NET_FRAME_EXTENTS"));
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = window;
    m.type = request;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&m));
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    do {
        if (const auto f = frameExtents(c, window)) {
            return f;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    } while (std::chrono::steady_clock::now() < end && !xcb_connection_has_error(c));
    return std::nullopt;
}

std::optional<QMargins> frame(QWidget* w) {
    xcb_connection_t* c = x11();
    if (!c || windowOf(w) == XCB_WINDOW_NONE) {
        return std::nullopt;
    }
    return frameExtents(c, windowOf(w));
}

// The Motif hints say so to every window manager that reads them; Qt's own leave resizing in and
// ask for resize handles. Openbox ignores the hints' minimise and maximise bits and leaves those
// buttons off only toolbar windows, so there the dialog says it is one, still a dialog for any
// manager that reads on.
void closeButtonOnly(QWidget* w) {
    xcb_connection_t* c = x11();
    const xcb_window_t window = windowOf(w);
    if (!c || window == XCB_WINDOW_NONE) {
        return;
    }
    constexpr std::uint32_t Functions = 1, Decorations = 2;
    constexpr std::uint32_t Move = 4, Close = 32;
    constexpr std::uint32_t Border = 2, Title = 8;
    const std::uint32_t motif[5] = {Functions | Decorations, Move | Close, Border | Title, 0, 0};
    const xcb_atom_t motifAtom = atom(c, "_MOTIF_WM_HINTS");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, motifAtom, motifAtom, 32, 5, motif);
    if (managerName(c, rootOf(c, window)) == "Openbox") {
        const xcb_atom_t types[] = {atom(c, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
                                    atom(c, "_NET_WM_WINDOW_TYPE_DIALOG"),
                                    atom(c, "_NET_WM_WINDOW_TYPE_NORMAL")};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(c, "_NET_WM_WINDOW_TYPE"),
                            XCB_ATOM_ATOM, 32, 3, types);
    }
    xcb_flush(c);
}

void mapAgain(QWidget* w) {
    xcb_connection_t* c = x11();
    if (!c || windowOf(w) == XCB_WINDOW_NONE) {
        return;
    }
    xcb_map_window(c, windowOf(w));
    xcb_flush(c);
}

void watchWindows(void (*fetchModal)(QWidget*)) {
    static std::unique_ptr<Watcher> watcher;
    if (!watcher) {
        if (xcb_connection_t* c = x11()) {
            watcher = std::make_unique<Watcher>(c, fetchModal);
            QCoreApplication::instance()->installNativeEventFilter(watcher.get());
        }
    }
}

} // namespace ui::x11
