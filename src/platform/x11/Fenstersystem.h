// What the forms ask of the X server beneath Qt: frames, mapping and modal clicks. Where the
// program runs on no X server, or is built without X11, every function does nothing.
#pragma once

#include <QMargins>

#include <optional>

class QWidget;

namespace ui::x11 {

// The frame the window manager will put round the window, asked before the window is mapped so
// that it appears in its place at once. Nothing when no window manager answers in time.
std::optional<QMargins> erwarteterRahmen(QWidget* w);

// The window manager's word for the frame round the window as it is now.
std::optional<QMargins> rahmen(QWidget* w);

// Has the window manager give the not yet mapped window a title bar with the close button alone.
void nurSchliessknopf(QWidget* w);

// Maps the window again after another client unmapped it.
void bildeWiederAb(QWidget* w);

// Qt drops the presses and the close requests that reach a window blocked by a modal one. From
// the first call on, such a press or request calls holeNachVorn with the modal form, so that a
// modal form that cannot be seen is fetched instead of the window ignoring everything.
void wacheUeberModales(void (*holeNachVorn)(QWidget* modal));

} // namespace ui::x11
