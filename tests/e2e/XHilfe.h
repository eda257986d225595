// Helpers for driving and inspecting the real X server: xdotool runs and a window close request.
#pragma once

#include <QImage>
#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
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
// Whether the window is mapped and all its ancestors are.
bool sichtbar(quint32 fenster);
// Waits until the window manager has handled every request sent to it before: it answers a
// frame request only after them. False without an answer.
bool fensterverwalterFertig();

} // namespace xserver

} // namespace e2e
