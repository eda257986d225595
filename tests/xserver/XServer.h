// The one way the tests and benchmarks read and drive the X server named by DISPLAY: what it holds
// about windows and the screen, requests as another client or a window manager sends them,
// xdotool runs, and waits.
#pragma once

#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace xserver {

// Upper bound for waiting on anything the X server or a program has to deliver.
inline constexpr int Wartezeit = 15000;

struct Trenne {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using Verbindung = std::unique_ptr<xcb_connection_t, Trenne>;

// A connection of its own; null if there is no server.
Verbindung verbinde();

// Every function below that takes a connection `c` works on it, as a caller that asks many times
// needs, for whom a connection per question would cost more than the question; without one it
// opens one of its own for the call.

// For a program that cannot go on without the server: `wenn`, which must not return, is called
// as soon as one of its connections to the server breaks, instead of carrying on with empty
// answers. Null: empty answers again, and Xlib's own end for the pointer's connection.
void wennGetrennt(void (*wenn)());

// The root window's size.
QSize bildschirm(xcb_connection_t* c = nullptr);
// Whether a window manager runs: the root names a check window that names itself.
bool fensterverwalter(xcb_connection_t* c = nullptr);
// The window's inside in root coordinates; empty if there is no such window.
QRect innen(quint32 fenster, xcb_connection_t* c = nullptr);
// The frame a window manager reports round the window (_NET_FRAME_EXTENTS); none without one.
QMargins rahmen(quint32 fenster, xcb_connection_t* c = nullptr);
// A text property such as _NET_WM_NAME (UTF-8) or WM_NAME (Latin-1); empty if unset.
QString text(quint32 fenster, const char* eigenschaft, xcb_connection_t* c = nullptr);
// The 32-bit values of a property such as _MOTIF_WM_HINTS; none if unset or of another format.
std::vector<quint32> werte(quint32 fenster, const char* eigenschaft, xcb_connection_t* c = nullptr);
// The names of the atoms a property lists, such as _NET_WM_ALLOWED_ACTIONS.
QStringList atome(quint32 fenster, const char* eigenschaft, xcb_connection_t* c = nullptr);
// WM_TRANSIENT_FOR, 0 if unset.
quint32 transientFuer(quint32 fenster, xcb_connection_t* c = nullptr);
// The pixels of an area of the window (a null one: all of it) as the X server holds them,
// opaque; null unless the window is viewable and holds the whole area.
QImage bild(quint32 fenster, const QRect& bereich = {}, xcb_connection_t* c = nullptr);
// The viewable top-level windows of a process, as their _NET_WM_PID says.
std::vector<quint32> fensterVon(qint64 prozess, xcb_connection_t* c = nullptr);
// Whether the window is mapped and all its ancestors are.
bool sichtbar(quint32 fenster, xcb_connection_t* c = nullptr);

// The requests below have been handled by the server when they return; false if it refused
// them or there is no server.

// Moves a top-level window; without a window manager its position is the root's.
bool verschiebe(quint32 fenster, QPoint ort, xcb_connection_t* c = nullptr);
// Replaces a property with 32-bit values of the given type.
bool setze(quint32 fenster, const char* eigenschaft, xcb_atom_t typ,
           const std::vector<std::uint32_t>& werte, xcb_connection_t* c = nullptr);
// Destroys a window as another client, as newer xdotool's windowclose does.
bool zerstoere(quint32 fenster, xcb_connection_t* c = nullptr);
// Asks a top-level window to close as a window manager does, with WM_DELETE_WINDOW in a
// WM_PROTOCOLS client message; false (with the reason) if the window does not take part in
// that protocol or the message cannot be sent.
bool bitteSchliessen(quint32 fenster, QString& fehler, xcb_connection_t* c = nullptr);

// Waits until bedingung holds, processing the events of a Qt application that runs in this
// thread (tests run the game in process); false if it still does not after `ms`.
bool warteBis(const std::function<bool()>& bedingung, int ms = Wartezeit);
// Waits until the window manager has handled every request sent to it before: it answers a
// frame request only after them. False without an answer.
bool fensterverwalterFertig(xcb_connection_t* c = nullptr);
// Sends the window a _NET_WM_PING and waits up to `ms` for the answer. A program answers from its
// event loop, so everything it received before has been taken from its queue.
bool pinge(quint32 fenster, int ms = Wartezeit, xcb_connection_t* c = nullptr);
// Paints a mark into the window's top-left corner behind the program's back, then reports the
// corner exposed to the program; true once the program has painted the corner over from what
// it holds, false if it does not within `ms`. The report is sent after the mark on one
// connection, so the program cannot paint over it before the mark is there. Waits on the
// program's event loop (pings) rather than on the clock.
bool uebermalt(quint32 fenster, int ms = Wartezeit, xcb_connection_t* c = nullptr);

// Runs xdotool with the given arguments to its end; false (with the reason in fehler) unless it
// exits with 0. Its standard output goes to ausgabe.
bool xdotool(const QStringList& argumente, QString* ausgabe = nullptr, QString* fehler = nullptr);

} // namespace xserver
