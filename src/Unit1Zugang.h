// The board for assistive technology: the words for its cells and what their actions do.
#pragma once

#include "game/Zug.h"
#include "platform/Image.h"

#include <QPoint>
#include <QPointer>

#include <functional>

class QString;
class QWidget;

namespace ui {
class AccessibleGrid;
}

// Lets assistive technology see the board surface as a table of cells, read as the player sees
// them, that play as the mouse does; and tells a listening screen reader what each move did.
// Nothing is built until a screen reader asks for the board.
class Brettzugang {
  public:
    // `klick` plays a press and release of a button at a pixel of `brett`, as the mouse does.
    using Klick = std::function<void(ui::MouseButton knopf, QPoint pixel)>;
    Brettzugang(QWidget* brett, Klick klick);
    Brettzugang(const Brettzugang&) = delete;
    Brettzugang& operator=(const Brettzugang&) = delete;

    // After `aktion` on board cell (spalte, zeile): the cell becomes the focused one and a
    // listening screen reader is told the result, in one short message: with the number of
    // cells and the board rows the move revealed when it revealed more than one, and with
    // `minen`, the strip's mines left, after a right click on a hidden cell.
    void meldeZug(int spalte, int zeile, game::Aktion aktion, const game::Zugergebnis& z,
                  const QString& minen);
    // After a new game was set up: the cells changed.
    void meldeNeuesBrett();
    // After a click on the arrow named `pfeil` scrolled the board: where the board now starts.
    void meldeRollen(const QString& pfeil);
    // After a click on the board of a finished game, which plays nothing: what starts a new one,
    // with `knopf` the new game button's caption.
    void meldeSpielVorbei(const QString& knopf);

  private:
    QPointer<ui::AccessibleGrid> gitter_;
};

// After a click on `knopf` cleared a shown outcome: the next click starts a game.
void meldeAusgangGeloescht(QWidget* knopf);
