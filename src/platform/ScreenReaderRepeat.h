// Recognises the second click of a screen reader that wrongly took its first for failed.
#pragma once

#include <QPoint>
#include <QRect>
#include <QtGlobal>

#include <optional>

namespace ui::detail {

// Orca clicks through the accessibility registry and asks the X server at once whether the
// pointer moved. The registry's XTest request can reach the server after Orca's question, and
// Orca then clicks again one pixel to the right, a few milliseconds later: a right click sets
// and at once takes off a flag. Both clicks come through XTest, which no physical pointer uses,
// and no hand clicks twice within 50 ms. So only a synthetic press of the same button exactly
// one pixel right of the synthetic press before it, within 50 ms, is taken for that repeat; a
// press of a physical pointer never is.
class ScreenReaderRepeat {
  public:
    struct Press {
        quint32 button;
        int x; // on the screen
        int y;
        quint32 time; // the X server's, in ms
        bool synthetic;
    };

    bool isRepeat(const Press& p) {
        const bool repeat = p.synthetic && last_ && last_->synthetic && p.button == last_->button &&
                            p.x == last_->x + 1 && p.y == last_->y && p.time - last_->time <= 50;
        // After a repeat, the next press one pixel on is a click of its own again.
        last_ = repeat ? std::nullopt : std::optional(p);
        return repeat;
    }

  private:
    std::optional<Press> last_;
};

// When both its clicks seem to fail, Orca calls the object's press action as well, right after
// them. Where a repeat was dropped (on the screen), a press action on an object there within a
// second merely repeats the click once more and must not act; the dropped repeat is forgotten
// with it.
void noteDroppedRepeat(const QPoint& where);
bool pressActionRepeatsClick(const QRect& area);

} // namespace ui::detail
