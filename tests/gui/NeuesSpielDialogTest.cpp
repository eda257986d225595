// The new game command and the new-game dialog: sizes, densities, layout, cancel and outcome.
#include "Hilfen.h"
#include "Unit1.h"
#include "Unit2.h"
#include "game/Spielfeld.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace game;
using testhilfe::mitDialog;
using testhilfe::neuesSpielMit;

namespace {

// One row: the two choices in the dialog and what they must lead to. The rectangles follow from
// the board's side, (breite + 1) * 22. For 10 cells that is 242: the board lies at (30, 70), the
// side arrows at x = 0 and 30 + 242 = 272, the lower arrow at y = 70 + 242 = 312, and the upper
// and lower ones are centred at x = 30 + (242 - 30) / 2 = 136. The window is 30 + 242 + 30 = 302
// wide and 70 + 242 + 30 = 342 high.
struct Layout {
    int groesse; // item index
    int dichte;  // item index
    int breite;
    int minen;
    QRect sb1, sb4, sb2, sb3;
    QSize client;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Layout;
// without it a failing row would be printed as raw bytes.
void PrintTo(const Layout& l, std::ostream* os) {
    *os << l.breite << "x" << l.breite << " " << l.minen << " mines";
}

class NeuesSpiel : public testing::TestWithParam<Layout> {};

TEST_P(NeuesSpiel, BrettFensterUndPfeile) {
    const Layout& l = GetParam();
    neuesSpielMit(l.groesse, l.dichte);
    EXPECT_EQ(Breite, l.breite);
    // Boards are square, so the height is held against breite as well.
    EXPECT_EQ(Hoehe, l.breite);
    EXPECT_EQ(AnzahlMinen, l.minen);
    EXPECT_EQ(RestMinen, l.minen);
    EXPECT_TRUE(SpielLaeuft);
    const int seite = (l.breite + 1) * 22;
    EXPECT_EQ(Form1->imFeld->geometry(), QRect(30, 70, seite, seite));
    EXPECT_EQ(Form1->sb1->geometry(), l.sb1);
    EXPECT_EQ(Form1->sb4->geometry(), l.sb4);
    EXPECT_EQ(Form1->sb2->geometry(), l.sb2);
    EXPECT_EQ(Form1->sb3->geometry(), l.sb3);
    EXPECT_EQ(Form1->size(), l.client);
    EXPECT_EQ(Form1->Panel1->width(), l.client.width());
    EXPECT_EQ(Form1->laBomben->caption(), QStringLiteral("Minen: %1").arg(l.minen));
    EXPECT_EQ(Form1->PBar1->maximum(), l.minen);
    EXPECT_EQ(Form1->PBar1->position(), l.minen);
    EXPECT_EQ(Form1->PBar2->position(), 0);
    EXPECT_EQ(Form1->laGebiet->caption(), QString::fromUtf8("Ges\u00e4ubert: 0%"));
    EXPECT_EQ(Form1->sbNeuesSpiel->caption(), QStringLiteral("[Neues Spiel]"));
}

// The mine counts are the density's share of the cells, rounded to nearest, and the rows cover
// both directions: 20% of 324 is 64.8 and gives 65, 20% of 576 is 115.2 and gives 115. The last
// two rows differ in density alone, so their geometry must be the same.
INSTANTIATE_TEST_SUITE_P(DreiGroessen, NeuesSpiel,
                         testing::Values(Layout{0,
                                                1,
                                                10,
                                                15,
                                                {136, 40, 30, 30},
                                                {136, 312, 30, 30},
                                                {0, 176, 30, 30},
                                                {272, 176, 30, 30},
                                                {302, 342}},
                                         Layout{1,
                                                2,
                                                18,
                                                65,
                                                {224, 40, 30, 30},
                                                {224, 488, 30, 30},
                                                {0, 264, 30, 30},
                                                {448, 264, 30, 30},
                                                {478, 518}},
                                         Layout{2,
                                                2,
                                                24,
                                                115,
                                                {290, 40, 30, 30},
                                                {290, 620, 30, 30},
                                                {0, 330, 30, 30},
                                                {580, 330, 30, 30},
                                                {610, 650}},
                                         Layout{2,
                                                0,
                                                24,
                                                58,
                                                {290, 40, 30, 30},
                                                {290, 620, 30, 30},
                                                {0, 330, 30, 30},
                                                {580, 330, 30, 30},
                                                {610, 650}}));

// Goes from the largest board to the smallest, so the window has to shrink as well as grow, both
// times without moving its corner.
TEST(NeuesSpielBefehl, ZurueckAufZehnBehaeltDieObereLinkeEcke) {
    Form1->move(40, 30);
    neuesSpielMit(2, 2);
    EXPECT_EQ(Form1->pos(), QPoint(40, 30));
    EXPECT_EQ(Form1->size(), QSize(610, 650));
    neuesSpielMit(0, 0);
    EXPECT_EQ(Form1->pos(), QPoint(40, 30));
    EXPECT_EQ(Form1->size(), QSize(302, 342));
    EXPECT_EQ(Form1->imFeld->size(), QSize(242, 242));
    EXPECT_EQ(AnzahlMinen, 10);
    // The bitmap keeps its first size whatever the board.
    EXPECT_EQ(Form1->imFeld->bitmap().size(), QSize(550, 550)); // the largest board's
}

// Everything a cancelled dialog must leave alone.
struct Schnappschuss {
    int breite, minen, rest, vx, vy;
    bool laeuft;
    QSize fenster;
    QString knopf, bomben, gebiet;
    QImage bild;
    // Number of revealed cells, taken from the board itself and not from its picture.
    int offen;

    static Schnappschuss jetzt() {
        int offen = 0;
        // Cells are numbered from 1, so both loops include their upper bound.
        for (int i = 1; i <= Breite; ++i) {
            for (int j = 1; j <= Hoehe; ++j) {
                offen += Spielfeld(i, j).Aufgedeckt ? 1 : 0;
            }
        }
        // The values fill the fields by position, so their order must match the declarations; two
        // swapped ints would still compile. The bitmap is copied to keep later painting out of the
        // snapshot.
        return {Breite,
                AnzahlMinen,
                RestMinen,
                VersatzX,
                VersatzY,
                SpielLaeuft,
                Form1->size(),
                Form1->sbNeuesSpiel->caption(),
                Form1->laBomben->caption(),
                Form1->laGebiet->caption(),
                Form1->imFeld->bitmap().copy(),
                offen};
    }
    // Compares each field, the picture by its pixels; a field added later is included without
    // further work.
    bool operator==(const Schnappschuss&) const = default;
};

void spieleEtwas() {
    // Scroll and flag a cell, so the state differs from a fresh game.
    Form1->sb2->click();
    // Up after left, so the view is scrolled along both axes.
    Form1->sb1->click();
    testhilfe::klick(ui::MouseButton::Right, testhilfe::mitte(3, 4));
}

TEST(NeuesSpielBefehl, AbbrechenLaesstAllesWieEsWar) {
    neuesSpielMit(1, 0);
    spieleEtwas();
    const auto vorher = Schnappschuss::jetzt();
    // 10% of 324 cells is 32.4, so 32 mines, and one flag leaves 31. This proves that the moves
    // took effect before the cancel is judged.
    ASSERT_EQ(vorher.rest, 31);
    const bool gezeigt = mitDialog(
        Form2, [] { Form1->sbNeuesSpiel->click(); }, [] { Form2->SpeedButton2->click(); });
    // Had the dialog never opened, the comparison below would pass without testing anything.
    EXPECT_TRUE(gezeigt);
    EXPECT_TRUE(Schnappschuss::jetzt() == vorher);
}

TEST(NeuesSpielBefehl, SchliessenDesDialogsIstAbbrechen) {
    spieleEtwas();
    const auto vorher = Schnappschuss::jetzt();
    const bool gezeigt = mitDialog(
        Form2, [] { Form1->sbNeuesSpiel->click(); },
        [] {
            // Picks another size first: if closing counted as OK, a 24 by 24 game would start and
            // the snapshots would differ.
            Form2->rgGroesse->setItemIndex(2);
            Form2->close(); // what the title bar's close button asks for
        });
    EXPECT_TRUE(gezeigt);
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_TRUE(Schnappschuss::jetzt() == vorher);
}

TEST(NeuesSpielBefehl, NachEinemErgebnisStelltDerErsteKlickNurDenTextWiederHer) {
    for (const char* ergebnis : {"Verloren!", "Gewonnen!"}) {
        // Sets up a finished game by hand, caption and flag together, without playing one.
        Form1->sbNeuesSpiel->setCaption(QString::fromLatin1(ergebnis));
        SpielLaeuft = false;
        const auto vorher = Schnappschuss::jetzt();
        // The callback would press OK, so a dialog that wrongly appeared would also start a game.
        const bool gezeigt = mitDialog(
            Form2, [] { Form1->sbNeuesSpiel->click(); }, [] { Form2->SpeedButton1->click(); });
        EXPECT_FALSE(gezeigt);
        auto nachher = Schnappschuss::jetzt();
        EXPECT_EQ(nachher.knopf, QStringLiteral("[Neues Spiel]"));
        // The caption is the one permitted difference. With the old one put back, the comparison
        // covers the rest, including that the game is still over.
        nachher.knopf = vorher.knopf;
        EXPECT_TRUE(nachher == vorher);
        // Only the second click asks.
        EXPECT_TRUE(mitDialog(
            Form2, [] { Form1->sbNeuesSpiel->click(); }, [] { Form2->SpeedButton1->click(); }));
        EXPECT_TRUE(SpielLaeuft);
    }
}

// A dialog as the program creates it, and a main window showing no outcome.
class Dialog : public testing::Test {
  protected:
    // The dialog remembers its selection and position, so each test gets a new one. Form2 must not
    // be used between the delete and createForm.
    void SetUp() override {
        delete Form2;
        ui::createForm(Form2, Form1);
        // The normal caption starts with a bracket, an outcome does not. After an outcome the
        // first click merely restores the text, so it is spent here; otherwise a test's own click
        // would open no dialog.
        if (!Form1->sbNeuesSpiel->caption().startsWith(QLatin1Char('['))) {
            Form1->sbNeuesSpiel->click();
        }
    }
};

TEST_F(Dialog, FensterUndSteuerelemente) {
    EXPECT_EQ(Form2->windowTitle(), QStringLiteral("Neues Spiel"));
    EXPECT_EQ(Form2->size(), QSize(224, 127));
    EXPECT_EQ(Form2->rgGroesse->geometry(), QRect(8, 8, 97, 73));
    EXPECT_EQ(Form2->rgBomben->geometry(), QRect(120, 8, 97, 73));
    EXPECT_EQ(Form2->rgGroesse->title(), QString::fromUtf8(" Gr\u00f6\u00dfe "));
    EXPECT_EQ(Form2->rgBomben->title(), QStringLiteral(" Minen "));
    EXPECT_EQ(Form2->SpeedButton1->geometry(), QRect(20, 96, 73, 22));
    EXPECT_EQ(Form2->SpeedButton2->geometry(), QRect(132, 96, 73, 22));
    EXPECT_EQ(Form2->SpeedButton1->caption(), QStringLiteral("OK"));
    EXPECT_EQ(Form2->SpeedButton2->caption(), QStringLiteral("Abbrechen"));
    // Without focus, the OK button cannot be pressed by a key.
    EXPECT_EQ(Form2->SpeedButton1->focusPolicy(), Qt::NoFocus);
    const QStringList groessen{Form2->rgGroesse->item(0), Form2->rgGroesse->item(1),
                               Form2->rgGroesse->item(2)};
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(groessen, (QStringList{"10x10", "18x18", "24x24"}));
    const QStringList dichten{Form2->rgBomben->item(0), Form2->rgBomben->item(1),
                              Form2->rgBomben->item(2)};
    EXPECT_EQ(dichten, (QStringList{"10%", "15%", "20%"}));
    EXPECT_EQ(Form2->rgGroesse->itemIndex(), 0);
    EXPECT_EQ(Form2->rgBomben->itemIndex(), 0);
    EXPECT_FALSE(Form2->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(Form2->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(Form2->windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(Dialog, UnberuehrtBestaetigtGibtZehnMinen) {
    EXPECT_TRUE(mitDialog(
        Form2, [] { Form1->sbNeuesSpiel->click(); }, [] { Form2->SpeedButton1->click(); }));
    EXPECT_EQ(Breite, 10);
    EXPECT_EQ(AnzahlMinen, 10);
}

// A plain QDialog closes on Escape, and Enter can press a default button; this one must ignore
// both and wait for its own buttons.
TEST_F(Dialog, EscapeUndEnterLassenIhnOffen) {
    bool nochOffen = false;
    const bool gezeigt = mitDialog(
        Form2, [] { Form1->sbNeuesSpiel->click(); },
        [&] {
            for (Qt::Key taste : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
                // There may be no focus widget. Each key also goes to the dialog itself, in case
                // the focused control swallows it.
                QWidget* ziel = QApplication::focusWidget() ? QApplication::focusWidget() : Form2;
                QTest::keyClick(ziel, taste);
                QTest::keyClick(Form2, taste);
            }
            // Lets a close that was merely queued take effect before the dialog is looked at.
            QApplication::processEvents();
            nochOffen = testhilfe::zeigtModal(Form2);
            // Ends the dialog, which the keys must have left open; the result read afterwards
            // comes from this click.
            Form2->SpeedButton2->click();
        });
    EXPECT_TRUE(gezeigt);
    EXPECT_TRUE(nochOffen);
    EXPECT_EQ(Form2->result(), QDialog::Rejected);
}

TEST_F(Dialog, AuswahlUndPlatzBleibenNachAbbruch) {
    QPoint platz;
    EXPECT_TRUE(mitDialog(
        Form2, [] { Form1->sbNeuesSpiel->click(); },
        [&] {
            Form2->rgGroesse->setItemIndex(1);
            Form2->rgBomben->setItemIndex(2);
            // Unequal steps, so mixing up x and y would show.
            Form2->move(Form2->pos() + QPoint(17, 23)); // the player moves it
            platz = Form2->pos();
            Form2->SpeedButton2->click();
        }));
    EXPECT_EQ(Breite, 10) << "cancel starts no game";
    // -1 is no item, so the checks below fail if the second callback never runs.
    int groesse = -1;
    int dichte = -1;
    QPoint wieder;
    EXPECT_TRUE(mitDialog(
        Form2, [] { Form1->sbNeuesSpiel->click(); },
        [&] {
            groesse = Form2->rgGroesse->itemIndex();
            dichte = Form2->rgBomben->itemIndex();
            wieder = Form2->pos();
            Form2->SpeedButton1->click();
        }));
    EXPECT_EQ(groesse, 1);
    EXPECT_EQ(dichte, 2);
    EXPECT_EQ(wieder, platz);
    // OK at the second opening uses the choice made before the cancel: 18 by 18 at 20%, 64.8
    // rounded to 65.
    EXPECT_EQ(Breite, 18);
    EXPECT_EQ(AnzahlMinen, 65);
}

} // namespace
