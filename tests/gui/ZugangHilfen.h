// Helpers for the screen-reader tests in process: accessibility switched on, the board's table
// and its cells, a small board with known mines, the game's state and the events a test hears.
#pragma once

#include "Orakel.h"

#include <QAccessible>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace zugang {

// Accessibility switched on for one test, as a listening screen reader switches it on. The
// public setActive does not do it in this Qt; the platform's does.
class ZugangAn {
  public:
    ZugangAn();
    ~ZugangAn();
    ZugangAn(const ZugangAn&) = delete;
    ZugangAn& operator=(const ZugangAn&) = delete;
};

QAccessibleInterface* brett();
QAccessibleTableInterface* tabelle();

// The table position (row, column) at which board cell (c, r) is drawn, from the pixel centre.
std::pair<int, int> platzVon(int c, int r);
QAccessibleInterface* zelleVon(int c, int r);
QString nameVon(int c, int r);

// A cell's action returns at once and plays once the event loop is back.
void tue(QAccessibleInterface* zelle, const QString& aktion);

extern const QString Druecken;
extern const QString Markieren;

// A 10 x 10 board with mines exactly where given, shown as after a new game.
void bereite(const std::vector<testhilfe::Zelle>& minen);

// Square (1, 1) and octagon (2, 1) with mines round them: octagon (2, 1) sees three of them,
// octagon (1, 2) two, octagon (4, 1) one; (7, 7) is far from all.
extern const std::vector<testhilfe::Zelle> Minen;

// Everything a move can change, to compare the accessibility path with the pointer's.
struct Stand {
    std::vector<std::tuple<bool, bool>> zellen; // revealed, flagged
    int restMinen;
    bool spielLaeuft;
    QString knopf, minen, gebiet;
    int pbar1, pbar2;
    bool operator==(const Stand&) const = default;
};

Stand stand();

// The events assistive technology would be sent, kept while a test listens.
struct Ereignis {
    QAccessible::Event art;
    QAccessibleInterface* quelle;
};
extern std::vector<Ereignis> ereignisse;

// The board cells among the sources of events of one kind.
std::set<QAccessibleInterface*> quellen(QAccessible::Event art);
// The window's notification, which carries what a move says.
QAccessibleInterface* meldungVon(QWidget* fenster);
// The kinds of event one source was sent, in order.
std::vector<QAccessible::Event> artenVon(QAccessibleInterface* quelle);

// A test with accessibility on, keeping every event it sends in `ereignisse`.
class Lauscher : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

  private:
    ZugangAn an_;
};

// What a screen reader takes for the focused object: the board's cell acted on last.
QAccessibleInterface* fokussierteZelle();

// The main window made active, as the window system does when it is shown or a dialog goes.
// Qt's offscreen platform gives its windows the input focus but does not make them the active
// window of the widgets.
void aktiviereHauptfenster();

} // namespace zugang
