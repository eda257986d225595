// Helpers for driving and inspecting the real X server: xdotool runs, a window close request,
// what the server holds about windows, and the xcb pieces they are made of.
#pragma once

#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

// QString as text in test failure messages; found by argument-dependent lookup, so global.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QPoint& p, std::ostream* os) {
    *os << '(' << p.x() << ", " << p.y() << ')';
}

inline void PrintTo(const QMargins& m, std::ostream* os) {
    *os << "left " << m.left() << ", top " << m.top() << ", right " << m.right() << ", bottom "
        << m.bottom();
}

namespace e2e {

// Upper bound for waiting on anything the X server or the program has to deliver.
inline constexpr int Wartezeit = 15000;

// Runs xdotool with the given arguments to its end; false (with the reason in fehler) unless it
// exits with 0. Its standard output goes to ausgabe.
bool xdotool(const QStringList& argumente, QString* ausgabe = nullptr, QString* fehler = nullptr);

// Processes events until bedingung holds; false if it still does not after Wartezeit.
bool warteBis(const std::function<bool()>& bedingung);

// Asks a top-level window to close as a window manager does, with WM_DELETE_WINDOW in a
// WM_PROTOCOLS client message; false (with the reason) if the window does not take part in
// that protocol or the message cannot be sent.
bool bitteSchliessen(quint32 fenster, QString& fehler);

// The xcb pieces, for tests that talk to the X server on a connection they keep.
namespace xcb {

// A reply, an event or an error, freed as xcb wants.
struct Frei {
    void operator()(void* p) const { std::free(p); }
};
template <class T> using Antwort = std::unique_ptr<T, Frei>;

struct Trenne {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using Verbindung = std::unique_ptr<xcb_connection_t, Trenne>;

// A connection of its own to the server named by DISPLAY; null if there is none.
Verbindung verbinde();
xcb_window_t wurzel(xcb_connection_t* c);
// XCB_ATOM_NONE if it cannot be interned.
xcb_atom_t atom(xcb_connection_t* c, const char* name);
Antwort<xcb_get_property_reply_t> eigenschaft(xcb_connection_t* c, xcb_window_t fenster,
                                              xcb_atom_t name);
// The 32-bit values of a property; none if unset or of another format.
std::vector<std::uint32_t> werte32(xcb_connection_t* c, xcb_window_t fenster, const char* name);
// Replaces a property with 32-bit values.
void setze(xcb_connection_t* c, xcb_window_t fenster, xcb_atom_t name, xcb_atom_t typ,
           const std::vector<std::uint32_t>& werte);
// A round trip: the server has handled everything sent before.
void gleicheAb(xcb_connection_t* c);

} // namespace xcb

// What the X server holds about a window or the screen, read on a connection of its own.
namespace xserver {

// The root window's size.
QSize bildschirm();
// Whether a window manager runs: the root names a check window that names itself.
bool fensterverwalter();
// The window's inside in root coordinates; empty if there is no such window.
QRect innen(quint32 fenster);
// The frame a window manager reports round the window (_NET_FRAME_EXTENTS); none without one.
QMargins rahmen(quint32 fenster);
// A text property such as _NET_WM_NAME (UTF-8) or WM_NAME (Latin-1); empty if unset.
QString text(quint32 fenster, const char* eigenschaft);
// The 32-bit values of a property such as _MOTIF_WM_HINTS; none if unset.
std::vector<quint32> werte(quint32 fenster, const char* eigenschaft);
// The names of the atoms a property lists, such as _NET_WM_ALLOWED_ACTIONS.
QStringList atome(quint32 fenster, const char* eigenschaft);
// WM_TRANSIENT_FOR, 0 if unset.
quint32 transientFuer(quint32 fenster);
// The window's pixels as the X server holds them, opaque; null unless it is viewable.
QImage bild(quint32 fenster);
// The viewable top-level windows of a process, as their _NET_WM_PID says.
std::vector<quint32> fensterVon(qint64 prozess);
// Moves a top-level window; without a window manager its position is the root's.
void verschiebe(quint32 fenster, QPoint ort);
// Whether the window is mapped and all its ancestors are.
bool sichtbar(quint32 fenster);
// Waits until the window manager has handled every request sent to it before: it answers a
// frame request only after them. False without an answer.
bool fensterverwalterFertig();

} // namespace xserver

} // namespace e2e
