// Recognises the clicks and press actions a screen reader repeats when it wrongly believes its
// first click failed.
#pragma once

#include <QRect>

namespace ui::detail {

// Starts watching the pointer's clicks of the whole application; call once.
void watchForRepeatedClicks();

// Called by a press action on the object at `globalArea` before it acts: whether the action
// merely repeats a click the screen reader made there (then it must not act). Otherwise the
// action is remembered, so that the screen reader's own click following it is dropped.
bool pressActionRepeatsClick(const QRect& globalArea);

} // namespace ui::detail
