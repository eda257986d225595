// Where the screen reader's last repeated click was dropped, for its press action after it.
#include "platform/ScreenReaderRepeat.h"

#include <QElapsedTimer>

#include <optional>

namespace ui::detail {

namespace {

struct Dropped {
    QPoint where;
    QElapsedTimer since;
};
std::optional<Dropped> dropped;

} // namespace

void noteDroppedRepeat(const QPoint& where) {
    dropped = Dropped{where, {}};
    dropped->since.start();
}

bool pressActionRepeatsClick(const QRect& area) {
    const bool repeated =
        dropped && dropped->since.elapsed() <= 1000 && area.contains(dropped->where);
    if (repeated) {
        dropped.reset();
    }
    return repeated;
}

} // namespace ui::detail
