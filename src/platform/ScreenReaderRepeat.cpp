// Where the screen reader's last repeated click was dropped, for its press action after it.
#include "platform/ScreenReaderRepeat.h"

#include <QElapsedTimer>

#include <optional>

namespace ui::detail {

namespace {

struct Verworfen {
    QPoint ort;
    QElapsedTimer seit;
};
std::optional<Verworfen> verworfen;

} // namespace

void noteDroppedRepeat(const QPoint& where) {
    verworfen = Verworfen{where, {}};
    verworfen->seit.start();
}

bool pressActionRepeatsClick(const QRect& area) {
    const bool wiederholt =
        verworfen && verworfen->seit.elapsed() <= 1000 && area.contains(verworfen->ort);
    if (wiederholt) {
        verworfen.reset();
    }
    return wiederholt;
}

} // namespace ui::detail
