// Forms and buttons for assistive technology: window roles, short announcements and press
// actions that return at once.
#pragma once

#include <QAccessible>
#include <QString>

class QWidget;

namespace ui {

// Installs the interfaces of the forms and the flat buttons; call once before the first form is
// created. Nothing is built until a client of assistive technology asks for it.
void installAccessibility();

// Tells a listening client a short message about `w`'s window without moving its focus: the
// window's notification shows with the text. Does nothing while no client listens.
void announce(QWidget* w, const QString& text);

} // namespace ui
