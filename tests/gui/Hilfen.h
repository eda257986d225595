// Helpers for the window tests: driving modal dialogs and the board's pointer handlers.
#pragma once

#include "platform/Form.h"
#include "platform/Image.h"

#include <QPoint>

#include <functional>
#include <utility>
#include <vector>

namespace testhilfe {

// Whether the dialog shows and blocks every other window, as exec() shows it.
bool zeigtModal(const QDialog* dialog);

// Runs `imDialog` once `dialog` is showing modally, then `ausloeser` (which must show it).
// Returns whether the dialog was shown at all; a dialog left open is cancelled after a while
// and counts as a failure.
bool mitDialog(QDialog* dialog, const std::function<void()>& ausloeser,
               const std::function<void()>& imDialog);

// Starts a new game through the new game button (clearing a shown outcome first) and the
// dialog, confirmed with the given item indices.
void neuesSpielMit(int groesse, int dichte);

// Starts a groesse x groesse game with mines exactly on the given (column, row) cells through
// the new-game command's own set-up, as after the dialog (clearing a shown outcome first).
void neuesSpielMitMinen(int groesse, const std::vector<std::pair<int, int>>& minen);

// Centre of board cell (c, r) on the board surface under the current scroll offsets,
// computed independently of the program's own placement.
QPoint mitte(int c, int r);

// A press and release with one button at one place, through the board's handlers.
void klick(ui::MouseButton knopf, int x, int y);
inline void klick(ui::MouseButton knopf, QPoint p) {
    klick(knopf, p.x(), p.y());
}

} // namespace testhilfe
