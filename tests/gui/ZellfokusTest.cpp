// The screen reader's focus on the board: the cell played last holds it, by pointer or action and
// wherever the board scrolled, and it comes back to the board after a dialog.
#include "Hilfen.h"
#include "Unit1.h"
#include "Unit3.h"
#include "ZugangHilfen.h"
#include "game/Spielfeld.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace game;
using namespace zugang;
using testhilfe::klick;
using testhilfe::mitte;
using testhilfe::Zelle;
using ui::MouseButton;

namespace {

TEST_F(Lauscher, DieZuletztGespielteZelleHatDenFokus) {
    bereite(Minen);
    aktiviereHauptfenster();
    EXPECT_TRUE(brett()->state().focusable);
    EXPECT_FALSE(brett()->state().focused) << "the focused state is the cell's alone";

    // The pointer moves the focus to the cell it played, wherever the board has scrolled.
    Form1->sb3->click();
    klick(MouseButton::Right, mitte(9, 9));
    EXPECT_EQ(fokussierteZelle(), zelleVon(9, 9));
    EXPECT_TRUE(fokussierteZelle()->state().focusable);
    EXPECT_EQ(artenVon(zelleVon(9, 9)), std::vector{QAccessible::Focus});
    // A click that plays no cell leaves it there.
    klick(MouseButton::Left, 11, 11);
    EXPECT_EQ(fokussierteZelle(), zelleVon(9, 9));

    // So does an action, which the pointer's path carries out; a second move on the cell that
    // has the focus tells no new focus.
    ereignisse.clear();
    tue(zelleVon(7, 7), Druecken);
    EXPECT_EQ(fokussierteZelle(), zelleVon(7, 7));
    tue(zelleVon(9, 9), Markieren);
    tue(zelleVon(9, 9), Markieren);
    EXPECT_EQ(fokussierteZelle(), zelleVon(9, 9));
    std::vector<QAccessibleInterface*> fokus;
    for (const Ereignis& e : ereignisse) {
        if (e.art == QAccessible::Focus) {
            fokus.push_back(e.quelle);
        }
    }
    EXPECT_EQ(fokus, (std::vector{zelleVon(7, 7), zelleVon(9, 9)}));

    // Scrolling keeps the focus at its place of the table, as it does for the pointer.
    QAccessibleInterface* platz = zelleVon(9, 9);
    Form1->sb1->click();
    EXPECT_EQ(fokussierteZelle(), platz);
}

TEST_F(Lauscher, NachEinemDialogKommtDerFokusZurueck) {
    bereite(Minen);
    aktiviereHauptfenster();
    klick(MouseButton::Left, mitte(7, 7));
    QAccessibleInterface* zelle = zelleVon(7, 7);
    ASSERT_EQ(fokussierteZelle(), zelle);

    bool ohneFokus = false;
    EXPECT_TRUE(testhilfe::mitDialog(
        Form3, [] { Form1->sbInfo->click(); },
        [&] {
            QApplication::setActiveWindow(Form3); // as the window system does
            ohneFokus = !zelle->state().focused && brett()->focusChild() == nullptr;
            ereignisse.clear();
            Form3->close();
        }));
    EXPECT_TRUE(ohneFokus) << "a cell kept the focus behind the dialog";
    // The main window is active again: its cell is told to have the focus once more.
    aktiviereHauptfenster();
    EXPECT_TRUE(QTest::qWaitFor([zelle] { return !artenVon(zelle).empty(); }, 1000));
    EXPECT_EQ(artenVon(zelle), std::vector{QAccessible::Focus});
    EXPECT_EQ(fokussierteZelle(), zelle);

    // A new game of another size starts at the top-left cell.
    testhilfe::neuesSpielMit(1, 0);
    aktiviereHauptfenster();
    EXPECT_TRUE(QTest::qWaitFor([] { return brett()->child(0)->state().focused; }, 1000));
    EXPECT_EQ(fokussierteZelle(), brett()->child(0));
}

} // namespace
