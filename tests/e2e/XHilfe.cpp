// Helpers for driving and inspecting the real X server.
#include "XHilfe.h"

#include <QProcess>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace e2e {

// The reason text doubles as the status: it stays empty only if the process started, finished in
// time and exited normally with 0. fehler is written only on failure, so a caller's string keeps
// its old content after a success, while ausgabe is overwritten in either case.
bool xdotool(const QStringList& argumente, QString* ausgabe, QString* fehler) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), argumente);
    QString grund;
    if (!p.waitForStarted(Wartezeit)) {
        grund = QStringLiteral("cannot start xdotool: %1").arg(p.errorString());
    } else if (!p.waitForFinished(Wartezeit)) {
        grund = QStringLiteral("xdotool did not finish");
        // The second wait lets the killed process end before its output is read and before p goes
        // out of scope.
        p.kill();
        p.waitForFinished();
    } else if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        grund = QStringLiteral("xdotool exited with %1: %2")
                    .arg(p.exitCode())
                    .arg(QString::fromLocal8Bit(p.readAllStandardError()).trimmed());
    }
    if (ausgabe) {
        *ausgabe = QString::fromLocal8Bit(p.readAllStandardOutput());
    }
    if (fehler && !grund.isEmpty()) {
        *fehler = grund + QStringLiteral(" (xdotool ") + argumente.join(QLatin1Char(' ')) +
                  QLatin1Char(')');
    }
    return grund.isEmpty();
}

// The condition is evaluated repeatedly, so it must be repeatable without side effects that add
// up. Events are processed between the checks, which lets the program under test react in the
// meantime.
bool warteBis(const std::function<bool()>& bedingung) {
    return QTest::qWaitFor(bedingung, Wartezeit);
}

namespace xcb {

Verbindung verbinde() {
    Verbindung c(xcb_connect(nullptr, nullptr));
    // xcb_connect reports failure through the returned object, not through null. A failed
    // connection has to be disconnected as well, which the deleter of c does on this return.
    if (xcb_connection_has_error(c.get())) {
        return nullptr;
    }
    return c;
}

xcb_window_t wurzel(xcb_connection_t* c) {
    // Takes the first screen in the setup data. That data belongs to the connection, so nothing
    // here is freed.
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    // The 0 means the atom is created if it does not exist yet, so XCB_ATOM_NONE stands for a
    // failed request and not for an unknown name. The length excludes the terminating zero.
    const Antwort<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

Antwort<xcb_get_property_reply_t> eigenschaft(xcb_connection_t* c, xcb_window_t fenster,
                                              xcb_atom_t name) {
    // Any type is accepted and the reply carries the real one, so callers check type or format
    // themselves. An unset property still gives a reply, with type none and format 0; null means
    // the request failed, for instance because the window is gone. The limit counts 32-bit units,
    // so at most 4096 * 4 = 16384 bytes are returned.
    return Antwort<xcb_get_property_reply_t>(xcb_get_property_reply(
        c, xcb_get_property(c, 0, fenster, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr));
}

std::vector<std::uint32_t> werte32(xcb_connection_t* c, xcb_window_t fenster, const char* name) {
    const auto r = eigenschaft(c, fenster, atom(c, name));
    // An unset property has format 0, so this one test covers it together with values of 8 or 16
    // bits.
    if (!r || r->format != 32) {
        return {};
    }
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
    // The length is in bytes: 16 bytes make 4 values. They are copied because the reply is freed
    // on return.
    return {v, v + xcb_get_property_value_length(r.get()) / 4};
}

void setze(xcb_connection_t* c, xcb_window_t fenster, xcb_atom_t name, xcb_atom_t typ,
           const std::vector<std::uint32_t>& werte) {
    // The count is in 32-bit elements, not bytes. The request is only queued here; call gleicheAb
    // afterwards if another connection must see the new value.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, fenster, name, typ, 32,
                        static_cast<std::uint32_t>(werte.size()), werte.data());
}

void gleicheAb(xcb_connection_t* c) {
    // The server handles the requests of one connection in order, so a reply to this harmless
    // query proves the earlier ones are done. The focus itself is of no interest. Requests on
    // other connections are not covered.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

} // namespace xcb

using namespace xcb;

namespace xserver {

QSize bildschirm() {
    const auto c = verbinde();
    if (!c) {
        return {};
    }
    const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c.get())).data;
    return {s->width_in_pixels, s->height_in_pixels};
}

bool fensterverwalter() {
    const auto c = verbinde();
    if (!c) {
        return false;
    }
    // The root's property can outlive the window manager that set it. Its check window is then
    // gone, the second read gives an empty list, and the comparison with the one-element list
    // fails.
    const auto pruef = werte32(c.get(), wurzel(c.get()), "_NET_SUPPORTING_WM_CHECK");
    return pruef.size() == 1 &&
           werte32(c.get(), pruef.front(), "_NET_SUPPORTING_WM_CHECK") == pruef;
}

QRect innen(quint32 fenster) {
    const auto c = verbinde();
    if (!c) {
        return {};
    }
    const Antwort<xcb_get_geometry_reply_t> g(
        xcb_get_geometry_reply(c.get(), xcb_get_geometry(c.get(), fenster), nullptr));
    // The geometry's own position is relative to the parent, which may be a window manager's
    // frame. Translating the window's point (0, 0) gives root coordinates whatever lies between,
    // so only the size is taken from g.
    const Antwort<xcb_translate_coordinates_reply_t> t(xcb_translate_coordinates_reply(
        c.get(), xcb_translate_coordinates(c.get(), fenster, wurzel(c.get()), 0, 0), nullptr));
    if (!g || !t) {
        return {};
    }
    return {t->dst_x, t->dst_y, g->width, g->height};
}

QMargins rahmen(quint32 fenster) {
    const auto c = verbinde();
    if (!c) {
        return {};
    }
    const auto v = werte32(c.get(), fenster, "_NET_FRAME_EXTENTS");
    // The property's order differs from that of QMargins, which takes left, top, right, bottom.
    // Values 1, 2, 30, 4 therefore become left 1, top 30, right 2, bottom 4.
    if (v.size() != 4) {
        return {};
    }
    // left, right, top, bottom
    return {static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
            static_cast<int>(v[3])};
}

QString text(quint32 fenster, const char* name) {
    const auto c = verbinde();
    if (!c) {
        return {};
    }
    const auto r = eigenschaft(c.get(), fenster, atom(c.get(), name));
    if (!r || r->format != 8) {
        return {};
    }
    // Property data has no terminating zero, so the length must be passed along.
    const QByteArray bytes(static_cast<const char*>(xcb_get_property_value(r.get())),
                           xcb_get_property_value_length(r.get()));
    // The type STRING means Latin-1 by X convention; text of any other type is read as UTF-8.
    return r->type == XCB_ATOM_STRING ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
}

std::vector<quint32> werte(quint32 fenster, const char* eigenschaft) {
    const auto c = verbinde();
    if (!c) {
        return {};
    }
    const auto v = werte32(c.get(), fenster, eigenschaft);
    return {v.begin(), v.end()};
}

QStringList atome(quint32 fenster, const char* eigenschaft) {
    const auto c = verbinde();
    if (!c) {
        return {};
    }
    QStringList namen;
    // Each atom costs a round trip. One whose name cannot be fetched is left out, so the list can
    // be shorter than the property.
    for (const std::uint32_t a : werte32(c.get(), fenster, eigenschaft)) {
        const Antwort<xcb_get_atom_name_reply_t> r(
            xcb_get_atom_name_reply(c.get(), xcb_get_atom_name(c.get(), a), nullptr));
        if (r) {
            namen << QString::fromLatin1(xcb_get_atom_name_name(r.get()),
                                         xcb_get_atom_name_name_length(r.get()));
        }
    }
    return namen;
}

quint32 transientFuer(quint32 fenster) {
    const auto c = verbinde();
    if (!c) {
        return 0;
    }
    const auto v = werte32(c.get(), fenster, "WM_TRANSIENT_FOR");
    return v.size() == 1 ? v.front() : 0;
}

QImage bild(quint32 fenster) {
    const auto c = verbinde();
    if (!c) {
        return {};
    }
    const Antwort<xcb_get_geometry_reply_t> g(
        xcb_get_geometry_reply(c.get(), xcb_get_geometry(c.get(), fenster), nullptr));
    if (!g) {
        return {};
    }
    const Antwort<xcb_get_image_reply_t> b(xcb_get_image_reply(
        c.get(),
        xcb_get_image(c.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, fenster, 0, 0, g->width, g->height, ~0u),
        nullptr));
    // Widened before multiplying, since two 16-bit sides can exceed the range of int.
    const auto n = static_cast<std::size_t>(g->width) * g->height;
    // The exact length shows that there are four bytes per pixel and no row padding, which the
    // single copy below relies on: 200 x 100 pixels must give 80000 bytes. Other depths, including
    // 32, yield a null image.
    if (!b || b->depth != 24 ||
        static_cast<std::size_t>(xcb_get_image_data_length(b.get())) != n * 4) {
        return {};
    }
    QImage a(g->width, g->height, QImage::Format_RGB32);
    std::memcpy(a.bits(), xcb_get_image_data(b.get()), n * 4);
    // The padding byte is undefined; the picture is opaque.
    auto* p = reinterpret_cast<std::uint32_t*>(a.bits());
    for (std::size_t i = 0; i < n; ++i) {
        // For example, 0x00336699 becomes 0xff336699.
        p[i] |= 0xff000000u;
    }
    return a;
}

std::vector<quint32> fensterVon(qint64 prozess) {
    const auto c = verbinde();
    if (!c) {
        return {};
    }
    const Antwort<xcb_query_tree_reply_t> baum(
        xcb_query_tree_reply(c.get(), xcb_query_tree(c.get(), wurzel(c.get())), nullptr));
    if (!baum) {
        return {};
    }
    std::vector<quint32> gefunden;
    // These are the root's direct children only, in stacking order from bottom to top; the result
    // keeps that order. The array lives inside baum.
    const xcb_window_t* kinder = xcb_query_tree_children(baum.get());
    for (int k = 0; k < xcb_query_tree_children_length(baum.get()); ++k) {
        const Antwort<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(
            c.get(), xcb_get_window_attributes(c.get(), kinder[k]), nullptr));
        // A window can vanish after the tree was read; its reply is then null and it is skipped.
        if (!a || a->map_state != XCB_MAP_STATE_VIEWABLE) {
            continue;
        }
        const std::vector<std::uint32_t> pid = werte32(c.get(), kinder[k], "_NET_WM_PID");
        if (pid.size() == 1 && pid.front() == prozess) {
            gefunden.push_back(kinder[k]);
        }
    }
    return gefunden;
}

void verschiebe(quint32 fenster, QPoint ort) {
    const auto c = verbinde();
    if (!c) {
        return;
    }
    // The values must follow the order of the mask bits, x before y. Negative positions survive
    // the cast, as the server reads them as signed: -10 is sent as 0xfffffff6.
    const std::uint32_t werte[] = {static_cast<std::uint32_t>(ort.x()),
                                   static_cast<std::uint32_t>(ort.y())};
    xcb_configure_window(c.get(), fenster, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, werte);
    // Without this the connection could close with the request still queued. It does not wait for
    // a window manager, which may receive the move as a request and act on it later.
    gleicheAb(c.get());
}

bool sichtbar(quint32 fenster) {
    const auto c = verbinde();
    if (!c) {
        return false;
    }
    const Antwort<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(
        c.get(), xcb_get_window_attributes(c.get(), fenster), nullptr));
    return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool fensterverwalterFertig() {
    const auto verbindung = verbinde();
    xcb_connection_t* c = verbindung.get();
    if (!c) {
        return false;
    }
    const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // A new window has no _NET_FRAME_EXTENTS, so the property appearing on it can only be the
    // answer. It is never mapped and thus never shows on the screen.
    const xcb_window_t probe = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, s->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, s->root_visual, 0, nullptr);
    xcb_client_message_event_t anfrage{};
    anfrage.response_type = XCB_CLIENT_MESSAGE;
    anfrage.format = 32;
    anfrage.window = probe;
    anfrage.type = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    // Sent to the root with the substructure masks, because a window manager listens there for
    // such requests.
    xcb_send_event(c, 0, s->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&anfrage));
    xcb_flush(c);
    const xcb_atom_t ausmass = atom(c, "_NET_FRAME_EXTENTS");
    const bool beantwortet = warteBis([&] {
        // A reply arrives even while the property is unset, so the type decides. The extents
        // themselves do not matter.
        const auto r = eigenschaft(c, probe, ausmass);
        return r && r->type != XCB_ATOM_NONE;
    });
    xcb_destroy_window(c, probe);
    xcb_flush(c);
    return beantwortet;
}

} // namespace xserver

// True means that the server accepted the message, not that the window has closed; the program may
// still react later or refuse. fehler is set on each false return and left alone on success.
bool bitteSchliessen(quint32 fenster, QString& fehler) {
    // A connection of its own: the message comes from another client, as a window manager's does.
    const Verbindung verbindung = verbinde();
    xcb_connection_t* c = verbindung.get();
    if (!c) {
        fehler = QStringLiteral("cannot connect to the X server");
        return false;
    }
    const xcb_atom_t protokolle = atom(c, "WM_PROTOCOLS");
    const xcb_atom_t loeschen = atom(c, "WM_DELETE_WINDOW");
    if (protokolle == XCB_ATOM_NONE || loeschen == XCB_ATOM_NONE) {
        fehler = QStringLiteral("cannot intern the protocol atoms");
        return false;
    }

    // A window manager sends the request only to a window that lists it.
    const Antwort<xcb_get_property_reply_t> liste(xcb_get_property_reply(
        c, xcb_get_property(c, 0, fenster, protokolle, XCB_ATOM_ATOM, 0, 64), nullptr));
    bool gelistet = false;
    // If the property has a type other than ATOM, the server returns no values and the loop finds
    // nothing.
    if (liste && liste->format == 32) {
        const auto* atome = static_cast<const xcb_atom_t*>(xcb_get_property_value(liste.get()));
        const int anzahl = xcb_get_property_value_length(liste.get()) / 4;
        for (int i = 0; i < anzahl; ++i) {
            gelistet = gelistet || atome[i] == loeschen;
        }
    }
    if (!gelistet) {
        fehler = QStringLiteral("the window does not list WM_DELETE_WINDOW in WM_PROTOCOLS");
        return false;
    }

    // Zeroed first, because the whole 32-byte event is sent, unused data fields included. With an
    // empty event mask, the server delivers it to the client that created the window.
    xcb_client_message_event_t nachricht{};
    nachricht.response_type = XCB_CLIENT_MESSAGE;
    nachricht.format = 32;
    nachricht.window = fenster;
    nachricht.type = protokolle;
    nachricht.data.data32[0] = loeschen;
    nachricht.data.data32[1] = XCB_CURRENT_TIME;
    // Checked, so that the server has handled the request before the connection closes.
    const Antwort<xcb_generic_error_t> f(
        xcb_request_check(c, xcb_send_event_checked(c, 0, fenster, XCB_EVENT_MASK_NO_EVENT,
                                                    reinterpret_cast<const char*>(&nachricht))));
    // A null result means no error. One can still occur here if the window was destroyed after its
    // protocols were read.
    if (f) {
        fehler = QStringLiteral("X error %1 sending the request").arg(f->error_code);
        return false;
    }
    return true;
}

} // namespace e2e
