// What the forms ask of the X server beneath Qt: frames, mapping, and windows that others act on.
// Where the program runs on no X server, or is built without X11, every function does nothing.
#pragma once

#include <QMargins>

#include <optional>

class QWidget;

namespace ui::x11 {

// The frame the window manager will put round the window, asked before the window is mapped so
// that it appears in its place at once. Nothing when no window manager answers in time.
std::optional<QMargins> expectedFrame(QWidget* w);

// The window manager's word for the frame round the window as it is now.
std::optional<QMargins> frame(QWidget* w);

// Has the window manager give the not yet mapped window a title bar with the close button alone.
void closeButtonOnly(QWidget* w);

// Maps the window again after another client unmapped it.
void mapAgain(QWidget* w);

// From the first call on, watches the program's top-level windows for what Qt leaves undone:
// a press or close request on a window blocked by a modal one calls fetchModal with the modal
// window, so that a modal window that cannot be seen is fetched instead of the click being
// ignored; and a shown window that another client destroys is closed, as by its title bar.
void watchWindows(void (*fetchModal)(QWidget* modal));

} // namespace ui::x11
