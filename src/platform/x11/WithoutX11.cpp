// The forms' questions to the X server where there is none: no answers, nothing done.
#include "platform/x11/ScreenReaderClick.h"
#include "platform/x11/WindowSystem.h"

namespace ui::x11 {

std::optional<QMargins> expectedFrame(QWidget*) {
    return std::nullopt;
}

std::optional<QMargins> frame(QWidget*) {
    return std::nullopt;
}

void closeButtonOnly(QWidget*) {}

void mapAgain(QWidget*) {}

void watchWindows(void (*)(QWidget*)) {}

void dropScreenReaderRepeat() {}

} // namespace ui::x11
