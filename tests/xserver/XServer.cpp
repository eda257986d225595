// Reading and driving the X server through xcb.
#include "XServer.h"

#include "Intern.h"

#include <QByteArray>
#include <QProcess>
#include <QtCore/qtestsupport_core.h>

#include <xcb/xcb.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace xserver {

using intern::Antwort;
using intern::atom;
using intern::wurzel;

namespace intern {

// The root of the first screen in the setup data, which came with the connection, so this costs no
// round trip. It needs a connection that succeeded.
xcb_window_t wurzel(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    // An atom is the server's, the same on every connection, and lives until the server resets,
    // which mit-xvfb.sh's servers never do: each name costs one round trip a process, not one a
    // poll.
    static std::mutex schutz;
    // The transparent comparison lets find() take the plain C string, so a hit builds no
    // std::string.
    static std::map<std::string, xcb_atom_t, std::less<>> bekannt;
    {
        const std::lock_guard<std::mutex> sperre(schutz);
        if (const auto a = bekannt.find(name); a != bekannt.end()) {
            return a->second;
        }
    }
    // The lock is not held during the round trip. Two threads may then ask for the same new name
    // at once; both get the same atom, and the second emplace changes nothing. The 0 makes the
    // server create an atom it does not know yet.
    const Antwort<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    // A failure is not remembered, so the next call asks the server again.
    if (!r) {
        return XCB_ATOM_NONE;
    }
    const std::lock_guard<std::mutex> sperre(schutz);
    bekannt.emplace(name, r->atom);
    return r->atom;
}

// The server handles a connection's requests in order, so once this reply is here, all requests
// sent earlier have been handled. The focus itself is of no interest, and free() accepts the null
// of a failed reply.
void gleicheAb(xcb_connection_t* c) {
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

} // namespace intern

namespace {

// Atomic because Auf reads it on whichever thread uses the library, such as the one
// Ersatzverwalter answers on.
std::atomic<void (*)()> beiTrennung{nullptr};

// The connection a function works on: the caller's, or one of its own for the call. A broken one
// is reported once the function is done with it.
class Auf {
  public:
    explicit Auf(xcb_connection_t* c)
        : eigene_(c ? nullptr : verbinde()), c_(c ? c : eigene_.get()) {}
    // Runs before the members are destroyed, so a connection of its own can still be asked for its
    // state. One that could not be opened leaves c_ null and is not reported here. Where functions
    // nest on one connection, as uebermalt, pinge and bild do, each Auf reports the same break, so
    // the callback must bear being called more than once.
    ~Auf() {
        if (c_ && xcb_connection_has_error(c_)) {
            if (const auto wenn = beiTrennung.load()) {
                wenn();
            }
        }
    }
    Auf(const Auf&) = delete;
    Auf& operator=(const Auf&) = delete;

    explicit operator bool() const { return c_ != nullptr; }
    operator xcb_connection_t*() const { return c_; }

  private:
    // Must stay declared before c_, which is initialised from it. It is empty when the caller
    // passed a connection.
    Verbindung eigene_;
    xcb_connection_t* c_;
};

// Takes the property in whatever type it has and leaves it in place. The length counts units of 32
// bits, so at most 16384 bytes are read. A property that is not set still gives a reply, with type
// XCB_ATOM_NONE and format 0; null means that the request failed, for instance because the window
// is gone.
Antwort<xcb_get_property_reply_t> eigenschaft(xcb_connection_t* c, xcb_window_t fenster,
                                              xcb_atom_t name) {
    return Antwort<xcb_get_property_reply_t>(xcb_get_property_reply(
        c, xcb_get_property(c, 0, fenster, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr));
}

// A failed request, a property that is not set (format 0) and one of 8 or 16 bit items all come
// out as an empty list. The value length is in bytes: 16 bytes make 4 values.
std::vector<quint32> werte32(const xcb_get_property_reply_t* r) {
    if (!r || r->format != 32) {
        return {};
    }
    const auto* v = static_cast<const quint32*>(xcb_get_property_value(r));
    return {v, v + xcb_get_property_value_length(r) / 4};
}

std::vector<quint32> werte32(xcb_connection_t* c, xcb_window_t fenster, const char* name) {
    return werte32(eigenschaft(c, fenster, atom(c, name)).get());
}

// A message of one of the WM_PROTOCOLS to the window, as a window manager sends it.
xcb_client_message_event_t protokollnachricht(xcb_window_t fenster, xcb_atom_t protokolle,
                                              xcb_atom_t protokoll) {
    // Zeroed first, so the data words not set here go out as 0; pinge fills in two of them.
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = fenster;
    m.type = protokolle;
    m.data.data32[0] = protokoll;
    m.data.data32[1] = XCB_CURRENT_TIME;
    return m;
}

// Waits for the server to handle a checked request: a round trip. True unless it refused it.
bool angenommen(xcb_connection_t* c, xcb_void_cookie_t anfrage) {
    return !Antwort<xcb_generic_error_t>(xcb_request_check(c, anfrage));
}

} // namespace

// Connects to the server DISPLAY names. xcb_connect returns an object even when it fails, so the
// error state is turned into null here and callers need only one test.
Verbindung verbinde() {
    Verbindung c(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(c.get())) {
        return nullptr;
    }
    return c;
}

// Sets the callback in two places, because the pointer's Xlib code does not pass through Auf.
void wennGetrennt(void (*wenn)()) {
    beiTrennung = wenn;
    intern::zeigerWennGetrennt(wenn);
}

// The size is the one the server told when the connection was made; a connection kept open does
// not see a later change.
QSize bildschirm(xcb_connection_t* c) {
    const Auf v(c);
    if (!v) {
        return {};
    }
    const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(v)).data;
    return {s->width_in_pixels, s->height_in_pixels};
}

bool fensterverwalter(xcb_connection_t* c) {
    const Auf v(c);
    if (!v) {
        return false;
    }
    const auto pruef = werte32(v, wurzel(v), "_NET_SUPPORTING_WM_CHECK");
    // The root's property alone may be left over from a manager that has ended. The window it
    // names must still exist and carry the same property naming itself. The size test comes first,
    // since front() needs an element and two empty lists would compare equal.
    return pruef.size() == 1 && werte32(v, pruef.front(), "_NET_SUPPORTING_WM_CHECK") == pruef;
}

QRect innen(quint32 fenster, xcb_connection_t* c) {
    const Auf v(c);
    if (!v) {
        return {};
    }
    const Antwort<xcb_get_geometry_reply_t> g(
        xcb_get_geometry_reply(v, xcb_get_geometry(v, fenster), nullptr));
    // The geometry's own x and y are relative to the parent, which may be a window manager's
    // frame. Translating the window's point 0, 0 to the root gives its place on the screen.
    const Antwort<xcb_translate_coordinates_reply_t> t(xcb_translate_coordinates_reply(
        v, xcb_translate_coordinates(v, fenster, wurzel(v), 0, 0), nullptr));
    if (!g || !t) {
        return {};
    }
    return {t->dst_x, t->dst_y, g->width, g->height};
}

// The property's order differs from that of QMargins, which takes left, top, right, bottom: the
// values 1, 2, 3, 4 become QMargins(1, 3, 2, 4). Null margins stand both for a frame of no width
// and for a property that is missing or malformed.
QMargins rahmen(quint32 fenster, xcb_connection_t* c) {
    const Auf v(c);
    if (!v) {
        return {};
    }
    const auto w = werte32(v, fenster, "_NET_FRAME_EXTENTS");
    if (w.size() != 4) {
        return {};
    }
    // left, right, top, bottom
    return {static_cast<int>(w[0]), static_cast<int>(w[2]), static_cast<int>(w[1]),
            static_cast<int>(w[3])};
}

QString text(quint32 fenster, const char* name, xcb_connection_t* c) {
    const Auf v(c);
    if (!v) {
        return {};
    }
    const auto r = eigenschaft(v, fenster, atom(v, name));
    if (!r || r->format != 8) {
        return {};
    }
    const QByteArray bytes(static_cast<const char*>(xcb_get_property_value(r.get())),
                           xcb_get_property_value_length(r.get()));
    // Only the type STRING is defined as Latin-1; any other type of 8 bit items is read as UTF-8.
    return r->type == XCB_ATOM_STRING ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
}

std::vector<quint32> werte(quint32 fenster, const char* eigenschaft, xcb_connection_t* c) {
    const Auf v(c);
    if (!v) {
        return {};
    }
    return werte32(v, fenster, eigenschaft);
}

// Keeps the property's order and asks for one name per round trip. An atom whose name cannot be
// had is left out, so the list may be shorter than the property.
QStringList atome(quint32 fenster, const char* eigenschaft, xcb_connection_t* c) {
    const Auf v(c);
    if (!v) {
        return {};
    }
    QStringList namen;
    for (const quint32 a : werte32(v, fenster, eigenschaft)) {
        const Antwort<xcb_get_atom_name_reply_t> r(
            xcb_get_atom_name_reply(v, xcb_get_atom_name(v, a), nullptr));
        if (r) {
            namen << QString::fromLatin1(xcb_get_atom_name_name(r.get()),
                                         xcb_get_atom_name_name_length(r.get()));
        }
    }
    return namen;
}

// 0 is never a window's id, so it stands for no owner as well as for a failed request.
quint32 transientFuer(quint32 fenster, xcb_connection_t* c) {
    const Auf v(c);
    if (!v) {
        return 0;
    }
    const auto w = werte32(v, fenster, "WM_TRANSIENT_FOR");
    return w.size() == 1 ? w.front() : 0;
}

QImage bild(quint32 fenster, const QRect& bereich, xcb_connection_t* c) {
    const Auf v(c);
    if (!v) {
        return {};
    }
    QRect b = bereich;
    // A null rectangle, both sides 0, means the whole window. One with a single side of 0 is not
    // null but empty, and ends in a null image below.
    if (b.isNull()) {
        const Antwort<xcb_get_geometry_reply_t> g(
            xcb_get_geometry_reply(v, xcb_get_geometry(v, fenster), nullptr));
        if (!g) {
            return {};
        }
        b = QRect(0, 0, g->width, g->height);
    }
    if (b.isEmpty()) {
        return {};
    }
    // The server refuses an area that reaches outside the window, and a window that is not
    // viewable. Either leaves r null and so gives a null image.
    const Antwort<xcb_get_image_reply_t> r(xcb_get_image_reply(
        v,
        xcb_get_image(v, XCB_IMAGE_FORMAT_Z_PIXMAP, fenster, static_cast<std::int16_t>(b.x()),
                      static_cast<std::int16_t>(b.y()), static_cast<std::uint16_t>(b.width()),
                      static_cast<std::uint16_t>(b.height()), ~0u),
        nullptr));
    // The copy below relies on four bytes a pixel and no padding between rows: a 2 x 2 area must
    // bring exactly 16 bytes. Other depths and packings are turned away rather than converted.
    const auto n = static_cast<std::size_t>(b.width()) * static_cast<std::size_t>(b.height());
    if (!r || r->depth != 24 ||
        static_cast<std::size_t>(xcb_get_image_data_length(r.get())) != n * 4) {
        return {};
    }
    QImage a(b.size(), QImage::Format_RGB32);
    std::memcpy(a.bits(), xcb_get_image_data(r.get()), n * 4);
    // The padding byte is undefined; the picture is opaque.
    auto* p = reinterpret_cast<std::uint32_t*>(a.bits());
    for (std::size_t i = 0; i < n; ++i) {
        p[i] |= 0xff000000u;
    }
    return a;
}

// Looks only at direct children of the root, so a window that a manager has put into a frame is
// not found. The result keeps the server's stacking order, lowest first.
std::vector<quint32> fensterVon(qint64 prozess, xcb_connection_t* c) {
    const Auf v(c);
    if (!v) {
        return {};
    }
    const xcb_atom_t pid = atom(v, "_NET_WM_PID");
    const Antwort<xcb_query_tree_reply_t> baum(
        xcb_query_tree_reply(v, xcb_query_tree(v, wurzel(v)), nullptr));
    if (!baum) {
        return {};
    }
    const xcb_window_t* kinder = xcb_query_tree_children(baum.get());
    const auto anzahl = static_cast<std::size_t>(xcb_query_tree_children_length(baum.get()));
    // Every question before the first answer: two round trips however many windows there are.
    std::vector<xcb_get_window_attributes_cookie_t> zustaende;
    std::vector<xcb_get_property_cookie_t> pids;
    for (std::size_t k = 0; k < anzahl; ++k) {
        zustaende.push_back(xcb_get_window_attributes(v, kinder[k]));
        pids.push_back(xcb_get_property(v, 0, kinder[k], pid, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096));
    }
    std::vector<quint32> gefunden;
    for (std::size_t k = 0; k < anzahl; ++k) {
        // A window may go away between the tree and these questions; its replies are then null and
        // it is skipped. Both replies are fetched before either is judged, so none stays behind in
        // the connection.
        const Antwort<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(v, zustaende[k], nullptr));
        const Antwort<xcb_get_property_reply_t> p(xcb_get_property_reply(v, pids[k], nullptr));
        const std::vector<quint32> w = werte32(p.get());
        if (a && a->map_state == XCB_MAP_STATE_VIEWABLE && w.size() == 1 && w.front() == prozess) {
            gefunden.push_back(kinder[k]);
        }
    }
    return gefunden;
}

// Viewable means that the window and all its ancestors are mapped; it may still be covered by
// others.
bool sichtbar(quint32 fenster, xcb_connection_t* c) {
    const Auf v(c);
    if (!v) {
        return false;
    }
    const Antwort<xcb_get_window_attributes_reply_t> a(
        xcb_get_window_attributes_reply(v, xcb_get_window_attributes(v, fenster), nullptr));
    return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool verschiebe(quint32 fenster, QPoint ort, xcb_connection_t* c) {
    const Auf v(c);
    if (!v) {
        return false;
    }
    // The values must follow the order of the mask's bits, x before y. A negative place survives
    // the cast: -10 becomes 0xfffffff6, whose low 16 bits the server reads as -10 again. Where a
    // window manager redirects such requests, true says that the request was accepted, not that
    // the window has moved.
    const std::uint32_t w[] = {static_cast<std::uint32_t>(ort.x()),
                               static_cast<std::uint32_t>(ort.y())};
    return angenommen(
        v, xcb_configure_window_checked(v, fenster, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, w));
}

// Replaces the whole value with 32 bit items. An empty list leaves the property set with no items;
// it does not delete it.
bool setze(quint32 fenster, const char* eigenschaft, xcb_atom_t typ,
           const std::vector<std::uint32_t>& werte, xcb_connection_t* c) {
    const Auf v(c);
    if (!v) {
        return false;
    }
    return angenommen(
        v, xcb_change_property_checked(v, XCB_PROP_MODE_REPLACE, fenster, atom(v, eigenschaft), typ,
                                       32, static_cast<std::uint32_t>(werte.size()), werte.data()));
}

bool zerstoere(quint32 fenster, xcb_connection_t* c) {
    const Auf v(c);
    if (!v) {
        return false;
    }
    return angenommen(v, xcb_destroy_window_checked(v, fenster));
}

// True means that the request was sent, not that the window has closed. fehler is written only on
// failure.
bool bitteSchliessen(quint32 fenster, QString& fehler, xcb_connection_t* c) {
    // Another client than the program's, as a window manager is.
    const Auf v(c);
    if (!v) {
        fehler = QStringLiteral("cannot connect to the X server");
        return false;
    }
    const xcb_atom_t protokolle = atom(v, "WM_PROTOCOLS");
    const xcb_atom_t loeschen = atom(v, "WM_DELETE_WINDOW");
    if (protokolle == XCB_ATOM_NONE || loeschen == XCB_ATOM_NONE) {
        fehler = QStringLiteral("cannot intern the protocol atoms");
        return false;
    }

    // A window manager sends the request only to a window that lists it.
    const Antwort<xcb_get_property_reply_t> liste(xcb_get_property_reply(
        v, xcb_get_property(v, 0, fenster, protokolle, XCB_ATOM_ATOM, 0, 64), nullptr));
    bool gelistet = false;
    for (const quint32 a : werte32(liste.get())) {
        gelistet = gelistet || a == loeschen;
    }
    if (!gelistet) {
        fehler = QStringLiteral("the window does not list WM_DELETE_WINDOW in WM_PROTOCOLS");
        return false;
    }

    // Sent with an empty event mask, the message goes to the client that created the window,
    // whatever events that client has selected.
    const xcb_client_message_event_t nachricht = protokollnachricht(fenster, protokolle, loeschen);
    // Checked, so that the server has handled the request before a connection of its own closes.
    const Antwort<xcb_generic_error_t> f(
        xcb_request_check(v, xcb_send_event_checked(v, 0, fenster, XCB_EVENT_MASK_NO_EVENT,
                                                    reinterpret_cast<const char*>(&nachricht))));
    if (f) {
        fehler = QStringLiteral("X error %1 sending the request").arg(f->error_code);
        return false;
    }
    return true;
}

bool warteBis(const std::function<bool()>& bedingung, int ms) {
    // QtCore's own wait, the one Qt's test library offers too: it processes the events of this
    // thread's event loop where there is one and sleeps between the checks.
    return QTest::qWaitFor(bedingung, ms);
}

// Asks for the frame of a window that is never mapped and waits until the property appears on it.
// This shows that a manager is handling events, which the announcement read by fensterverwalter
// does not. The request goes out once per call, so a manager that starts listening later does not
// answer this one.
bool fensterverwalterFertig(xcb_connection_t* c) {
    const Auf v(c);
    if (!v) {
        return false;
    }
    const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(v)).data;
    const xcb_window_t probe = xcb_generate_id(v);
    xcb_create_window(v, XCB_COPY_FROM_PARENT, probe, s->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, s->root_visual, 0, nullptr);
    xcb_client_message_event_t anfrage{};
    anfrage.response_type = XCB_CLIENT_MESSAGE;
    anfrage.format = 32;
    anfrage.window = probe;
    anfrage.type = atom(v, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(v, 0, s->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&anfrage));
    xcb_flush(v);
    const xcb_atom_t ausmass = atom(v, "_NET_FRAME_EXTENTS");
    const bool beantwortet = warteBis([&] {
        const auto r = eigenschaft(v, probe, ausmass);
        return r && r->type != XCB_ATOM_NONE;
    });
    // Flushed because a caller's connection lives on, and the probe would otherwise stay until
    // something else is sent.
    xcb_destroy_window(v, probe);
    xcb_flush(v);
    return beantwortet;
}

bool pinge(quint32 fenster, int ms, xcb_connection_t* c) {
    static std::atomic<std::uint32_t> pings{0};
    const Auf v(c);
    if (!v) {
        return false;
    }
    const xcb_atom_t protokolle = atom(v, "WM_PROTOCOLS");
    const xcb_atom_t ping = atom(v, "_NET_WM_PING");
    if (protokolle == XCB_ATOM_NONE || ping == XCB_ATOM_NONE) {
        return false;
    }
    // Qt answers a ping by sending it on to the root window, to whoever selects structure
    // notifications there; selected before the ping on this connection, so in time for it.
    const std::uint32_t maske = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // This sets the connection's whole event mask on the root, replacing what a caller had
    // selected there, and it stays set after the return.
    xcb_change_window_attributes(v, wurzel(v), XCB_CW_EVENT_MASK, &maske);
    // A number of its own tells this answer from a late one: if ping 4 timed out and is answered
    // during ping 5, the 4 does not match and the wait goes on.
    const std::uint32_t nummer = ++pings;
    xcb_client_message_event_t m = protokollnachricht(fenster, protokolle, ping);
    m.data.data32[2] = fenster;
    m.data.data32[3] = nummer; // unused by the protocol, comes back unchanged
    xcb_send_event(v, 0, fenster, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m));
    xcb_flush(v);
    const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < ende) {
        // The queue is emptied before each poll, since xcb may already have read events from the
        // socket, and poll would not wake for those. Events that are not the answer are dropped, a
        // caller's own on this connection too.
        while (const Antwort<xcb_generic_event_t> e{xcb_poll_for_event(v)}) {
            const auto* antwort = reinterpret_cast<const xcb_client_message_event_t*>(e.get());
            // The top bit marks an event sent by a client, as the answer is: 161 & 0x7f gives 33,
            // the number of a client message.
            if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE && antwort->type == protokolle &&
                antwort->data.data32[0] == ping && antwort->data.data32[3] == nummer) {
                return true;
            }
        }
        if (xcb_connection_has_error(v)) {
            return false;
        }
        pollfd warten{xcb_get_file_descriptor(v), POLLIN, 0};
        poll(&warten, 1, 100);
    }
    return false;
}

// Paints a mark over the window's corner, tells the program that this corner was exposed and
// watches until the mark is gone. The mark has to go out before the event: the server keeps the
// order, so a repaint caused by the event comes after the mark and covers it.
bool uebermalt(quint32 fenster, int ms, xcb_connection_t* c) {
    constexpr std::uint32_t Marke = 0x010203; // no colour of the program's
    const Auf v(c);
    if (!v) {
        return false;
    }
    const xcb_gcontext_t gc = xcb_generate_id(v);
    xcb_create_gc(v, gc, fenster, XCB_GC_FOREGROUND, &Marke);
    const xcb_rectangle_t ecke{0, 0, 2, 2};
    xcb_poly_fill_rectangle(v, fenster, gc, 1, &ecke);
    xcb_free_gc(v, gc);
    xcb_expose_event_t freigelegt{};
    freigelegt.response_type = XCB_EXPOSE;
    freigelegt.window = fenster;
    freigelegt.width = ecke.width;
    freigelegt.height = ecke.height;
    xcb_send_event(v, 0, fenster, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&freigelegt));
    xcb_flush(v);
    const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < ende) {
        const QImage jetzt = bild(fenster, QRect(0, 0, ecke.width, ecke.height), v);
        // No picture, for instance of a window that is gone, must not pass for one without the
        // mark.
        if (jetzt.isNull()) {
            return false;
        }
        bool markiert = false;
        for (int y = 0; y < jetzt.height(); ++y) {
            for (int x = 0; x < jetzt.width(); ++x) {
                // pixel() returns the opaque alpha too, so 0xff010203 is cut to 0x010203 before
                // comparing. One marked pixel left is enough to go on waiting.
                markiert = markiert || (jetzt.pixel(x, y) & 0xffffffu) == Marke;
            }
        }
        if (!markiert) {
            return true;
        }
        // The ping paces the loop in place of a fixed sleep: its answer shows that the program is
        // handling its events. Each ping may take the full ms, so one begun shortly before the end
        // can nearly double the wait.
        if (!pinge(fenster, ms, v)) {
            return false;
        }
    }
    return false;
}

// An empty grund is what marks success. Starting and finishing each have Wartezeit to themselves.
// ausgabe is set after a failure too, with whatever was printed by then, while fehler keeps its
// old text on success.
bool xdotool(const QStringList& argumente, QString* ausgabe, QString* fehler) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), argumente);
    QString grund;
    if (!p.waitForStarted(Wartezeit)) {
        grund = QStringLiteral("cannot start xdotool: %1").arg(p.errorString());
    } else if (!p.waitForFinished(Wartezeit)) {
        grund = QStringLiteral("xdotool did not finish");
        // The killed process is waited for, so that it has ended before its output is read below
        // and p is destroyed.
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

} // namespace xserver
