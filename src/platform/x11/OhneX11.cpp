// The forms' questions to the X server where there is none: no answers, nothing done.
#include "platform/x11/Fenstersystem.h"
#include "platform/x11/Schirmleserklick.h"

namespace ui::x11 {

std::optional<QMargins> erwarteterRahmen(QWidget*) {
    return std::nullopt;
}

std::optional<QMargins> rahmen(QWidget*) {
    return std::nullopt;
}

void nurSchliessknopf(QWidget*) {}

void bildeWiederAb(QWidget*) {}

void wacheUeberModales(void (*)(QWidget*)) {}

void verwirfSchirmleserWiederholung() {}

} // namespace ui::x11
