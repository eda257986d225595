// The board as a table of cells for a screen reader: rows and columns as on the screen, every
// cell named as the eye sees it, a place of the table that changes its cell as the board scrolls,
// and cells that go with the board and its size.
#include "Hilfen.h"
#include "Orakel.h"
#include "Unit1.h"
#include "ZugangHilfen.h"
#include "game/Spielfeld.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

using namespace game;
using namespace zugang;
using testhilfe::klick;
using testhilfe::mitte;
using testhilfe::Zelle;
using ui::MouseButton;

namespace {

class Tabelle : public testing::TestWithParam<int> {};

TEST_P(Tabelle, ZeilenUndSpaltenDesBildschirms) {
    const int n = std::array{10, 18, 24}[static_cast<std::size_t>(GetParam())];
    testhilfe::neuesSpielMit(GetParam(), 0);
    QAccessibleInterface* b = brett();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->role(), QAccessible::Table);
    EXPECT_EQ(b->text(QAccessible::Name), QStringLiteral("Spielfeld"));
    QAccessibleTableInterface* t = b->tableInterface();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rowCount(), n);
    EXPECT_EQ(t->columnCount(), n);
    EXPECT_EQ(b->childCount(), n * n);
    // Outside the table: a cell that is no cell, since Qt's bridge uses what it gets unchecked.
    for (const auto& [zeile, spalte] : {std::pair(n, 0), std::pair(0, n), std::pair(-1, 0)}) {
        QAccessibleInterface* nirgends = t->cellAt(zeile, spalte);
        ASSERT_NE(nirgends, nullptr);
        EXPECT_FALSE(nirgends->isValid());
        EXPECT_TRUE(nirgends->state().invalid);
        EXPECT_EQ(nirgends->text(QAccessible::Name), QString());
        EXPECT_EQ(nirgends->tableCellInterface()->rowExtent(), 0);
        EXPECT_EQ(nirgends->tableCellInterface()->rowIndex(), -1);
        EXPECT_FALSE(nirgends->tableCellInterface()->isSelected());
        EXPECT_EQ(b->indexOfChild(nirgends), -1);
    }
    EXPECT_EQ(b->child(n * n), nullptr);

    const std::vector<std::pair<int, int>> plaetze{{0, 0}, {0, n - 1}, {n - 1, 0}, {3, 5}};
    for (const auto& [zeile, spalte] : plaetze) {
        SCOPED_TRACE(testing::Message() << zeile << "," << spalte);
        QAccessibleInterface* z = t->cellAt(zeile, spalte);
        ASSERT_NE(z, nullptr);
        EXPECT_TRUE(z->isValid());
        EXPECT_EQ(z->role(), QAccessible::Cell);
        EXPECT_EQ(z->object(), nullptr);
        EXPECT_EQ(z->parent(), b);
        EXPECT_EQ(b->child(zeile * n + spalte), z); // made once, then the same
        EXPECT_EQ(t->cellAt(zeile, spalte), z);
        EXPECT_EQ(b->indexOfChild(z), zeile * n + spalte);
        QAccessibleTableCellInterface* zi = z->tableCellInterface();
        ASSERT_NE(zi, nullptr);
        EXPECT_EQ(zi->rowIndex(), zeile);
        EXPECT_EQ(zi->columnIndex(), spalte);
        EXPECT_EQ(zi->table(), b);
        ASSERT_NE(z->actionInterface(), nullptr);
        EXPECT_EQ(z->actionInterface()->actionNames(), (QStringList{Druecken, Markieren}));

        // Its square on the screen, 22 pixels round the centre the pointer would use.
        const QPoint mitteGlobal =
            Form1->imFeld->mapToGlobal(QPoint((spalte + 1) * 22, (zeile + 1) * 22));
        EXPECT_EQ(z->rect(), QRect(mitteGlobal - QPoint(11, 11), QSize(22, 22)));
        EXPECT_EQ(b->childAt(mitteGlobal.x(), mitteGlobal.y()), z);
        EXPECT_EQ(b->childAt(mitteGlobal.x() + 10, mitteGlobal.y() - 11), z);
    }
    // The bare margin round the board is no cell.
    const QPoint rand = Form1->imFeld->mapToGlobal(QPoint(5, 5));
    EXPECT_EQ(b->childAt(rand.x(), rand.y()), nullptr);
    const QPoint jenseits = Form1->imFeld->mapToGlobal(QPoint((n + 1) * 22 + 11, 30));
    EXPECT_EQ(b->childAt(jenseits.x(), jenseits.y()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(DreiGroessen, Tabelle, testing::Values(0, 1, 2));

TEST(Zugang, ZellnamenSagenWasDasAugeSieht) {
    bereite(Minen);
    ASSERT_EQ(testhilfe::minenUmOrakel(2, 1), 3);
    ASSERT_EQ(testhilfe::minenUmOrakel(1, 2), 2);
    ASSERT_EQ(testhilfe::minenUmOrakel(4, 1), 1);
    ASSERT_EQ(testhilfe::minenUmOrakel(7, 7), 0);
    // Scrolled, so that table places and board cells differ.
    Form1->sb2->click();
    Form1->sb2->click();
    Form1->sb1->click();

    EXPECT_EQ(nameVon(7, 7), QStringLiteral("verdeckt"));
    klick(MouseButton::Right, mitte(1, 1));
    klick(MouseButton::Right, mitte(9, 9));
    for (const Zelle& z : std::vector<Zelle>{{7, 7}, {2, 1}, {1, 2}, {4, 1}}) {
        klick(MouseButton::Left, mitte(z.first, z.second));
    }
    ASSERT_TRUE(SpielLaeuft);

    struct Fall {
        Zelle zelle;
        const char* waehrend;
        const char* danach; // after the loss on (2, 2)
    };
    const std::vector<Fall> faelle{
        {{1, 1}, "markiert", "markiert"},
        {{9, 9}, "markiert", "Fehlmarkierung"},
        {{3, 1}, "verdeckt", "Mine"},
        {{2, 2}, "verdeckt", "explodiert"},
        {{7, 7}, "leer", "leer"},
        {{2, 1}, "3", "3"},
        {{1, 2}, "2", "2"},
        {{4, 1}, "1", "1"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(nameVon(f.zelle.first, f.zelle.second), QString::fromUtf8(f.waehrend))
            << f.zelle.first << "," << f.zelle.second;
    }
    klick(MouseButton::Left, mitte(2, 2));
    ASSERT_FALSE(SpielLaeuft);
    for (const Fall& f : faelle) {
        EXPECT_EQ(nameVon(f.zelle.first, f.zelle.second), QString::fromUtf8(f.danach))
            << f.zelle.first << "," << f.zelle.second;
    }

    // The description gives the longer meaning where there is one, then the shape and the
    // cell's own place, whatever the scrolling.
    const std::vector<std::pair<Zelle, const char*>> beschreibungen{
        {{2, 1}, "3 Minen in der N\u00e4he, Achteck, auf dem Brett Spalte 2, Zeile 1"},
        {{1, 2}, "2 Minen in der N\u00e4he, Achteck, auf dem Brett Spalte 1, Zeile 2"},
        {{4, 1}, "1 Mine in der N\u00e4he, Achteck, auf dem Brett Spalte 4, Zeile 1"},
        {{2, 2}, "explodierte Mine, Quadrat, auf dem Brett Spalte 2, Zeile 2"},
        {{9, 9}, "falsch markiert, Quadrat, auf dem Brett Spalte 9, Zeile 9"},
        {{1, 1}, "Quadrat, auf dem Brett Spalte 1, Zeile 1"},
        {{3, 1}, "Quadrat, auf dem Brett Spalte 3, Zeile 1"},
        {{7, 7}, "Quadrat, auf dem Brett Spalte 7, Zeile 7"},
    };
    for (const auto& [zelle, beschreibung] : beschreibungen) {
        EXPECT_EQ(zelleVon(zelle.first, zelle.second)->text(QAccessible::Description),
                  QString::fromUtf8(beschreibung))
            << zelle.first << "," << zelle.second;
    }
    // Revealed cells stay available to a screen reader.
    EXPECT_FALSE(zelleVon(7, 7)->state().disabled);
    EXPECT_FALSE(zelleVon(2, 2)->state().disabled);
}

TEST_F(Lauscher, ScrollenWechseltDieZelleAnEinemPlatz) {
    bereite(Minen);
    klick(MouseButton::Right, mitte(1, 1));
    QAccessibleTableInterface* t = tabelle();
    QAccessibleInterface* ecke = t->cellAt(0, 0);
    QAccessibleInterface* daneben = t->cellAt(0, 1);
    const QRect ort = ecke->rect();
    EXPECT_EQ(daneben->text(QAccessible::Name), QStringLiteral("verdeckt"));
    EXPECT_EQ(ecke->text(QAccessible::Name), QStringLiteral("markiert"));
    EXPECT_EQ(ecke->text(QAccessible::Description),
              QStringLiteral("Quadrat, auf dem Brett Spalte 1, Zeile 1"));
    ereignisse.clear();

    // Scrolled the way a screen reader user would: the arrow's own press action.
    QAccessibleInterface* links = QAccessible::queryAccessibleInterface(Form1->sb2);
    links->actionInterface()->doAction(Druecken);
    ASSERT_TRUE(QTest::qWaitFor([] { return VersatzX == 1; }, 2000)) << VersatzX;

    EXPECT_EQ(t->cellAt(0, 0), ecke);
    EXPECT_EQ(ecke->rect(), ort);
    EXPECT_EQ(ecke->text(QAccessible::Description),
              QStringLiteral("Achteck, auf dem Brett Spalte 10, Zeile 1"));
    EXPECT_EQ(ecke->text(QAccessible::Name), QStringLiteral("verdeckt"));
    EXPECT_EQ(daneben->text(QAccessible::Name), QStringLiteral("markiert"));
    // The table tells once that its cells changed, and the scroll is said.
    EXPECT_EQ(artenVon(brett()), std::vector{QAccessible::TableModelChanged});
    EXPECT_EQ(meldungVon(Form1)->text(QAccessible::Name),
              QStringLiteral("Nach links gerollt, oben links auf dem Brett Spalte 10, Zeile 1"));
}

TEST_F(Lauscher, ZellenGehenMitDemBrettUndMitSeinerGroesse) {
    testhilfe::neuesSpielMit(0, 0);
    const QAccessible::Id klein = QAccessible::uniqueId(tabelle()->cellAt(9, 9));
    ASSERT_NE(QAccessible::accessibleInterface(klein), nullptr);
    testhilfe::neuesSpielMit(1, 0);
    EXPECT_EQ(QAccessible::accessibleInterface(klein), nullptr);
    EXPECT_EQ(brett()->childCount(), 18 * 18);
    QAccessibleInterface* gross = tabelle()->cellAt(17, 17);
    ASSERT_NE(gross, nullptr);
    EXPECT_TRUE(gross->isValid());

    // The board's interface going takes its cells along; the next question builds anew.
    const QAccessible::Id zelle = QAccessible::uniqueId(gross);
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(brett()));
    EXPECT_EQ(QAccessible::accessibleInterface(zelle), nullptr);
    ASSERT_NE(tabelle(), nullptr);
    EXPECT_EQ(tabelle()->rowCount(), 18);
    EXPECT_EQ(tabelle()->cellAt(17, 17)->text(QAccessible::Name), QStringLiteral("verdeckt"));
}

} // namespace
