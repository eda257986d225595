// A monkey test: long random sequences of pointer events, arrows and dialog outcomes, checking
// after every step that the game and the window still agree and no invariant is broken.
#include "Hilfen.h"
#include "Orakel.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "game/Spielfeld.h"

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <random>

using namespace game;

namespace {

// A mouse as the window system drives it, through the main window: a button is pressed only
// when up and released only when down, and now and then clicked twice in quick succession.
class Maus {
  public:
    explicit Maus(std::mt19937& z) : zufall_(z) {}
    ~Maus() {
        for (const Qt::MouseButton knopf : Knoepfe) {
            if (gehalten_ & knopf) {
                QTest::mouseRelease(Form1->windowHandle(), knopf, {}, QPoint(-500, -500));
            }
        }
    }

    void schritt() {
        const Qt::MouseButton knopf = Knoepfe[zufall_() % 3];
        QPoint p = Form1->imFeld->pos() +
                   QPoint(ort(Form1->imFeld->width()), ort(Form1->imFeld->height()));
        // Not on the buttons that open a dialog, which only the test's own steps may close.
        const QWidget* darunter = Form1->childAt(p);
        if (darunter == Form1->sbNeuesSpiel || darunter == Form1->sbInfo) {
            p = Form1->imFeld->geometry().center();
        }
        QWindow* fenster = Form1->windowHandle();
        if (gehalten_ & knopf) {
            gehalten_ &= ~knopf;
            QTest::mouseRelease(fenster, knopf, {}, p);
        } else if (zufall_() % 4 == 0) {
            QTest::mouseDClick(fenster, knopf, {}, p);
        } else {
            gehalten_ |= knopf;
            QTest::mousePress(fenster, knopf, {}, p);
        }
    }

  private:
    // Mostly on the surface near cell centres, sometimes far outside it.
    int ort(int groesse) {
        if (zufall_() % 5 == 0) {
            return static_cast<int>(zufall_() % 2000) - 1000;
        }
        return static_cast<int>(zufall_() % static_cast<unsigned>(groesse));
    }

    static constexpr Qt::MouseButton Knoepfe[] = {Qt::LeftButton, Qt::RightButton,
                                                  Qt::MiddleButton};
    std::mt19937& zufall_;
    Qt::MouseButtons gehalten_;
};

void pruefeInvarianten(const TSpielfeld& ausserhalb, int breiteDavor) {
    ASSERT_TRUE(Breite == 10 || Breite == 18 || Breite == 24);
    ASSERT_EQ(Hoehe, Breite);
    ASSERT_GE(VersatzX, 0);
    ASSERT_LT(VersatzX, Breite);
    ASSERT_GE(VersatzY, 0);
    ASSERT_LT(VersatzY, Hoehe);
    int flaggen = 0;
    int geraeumt = 0;
    int offeneMinen = 0;
    for (int i = 1; i <= Breite; ++i) {
        for (int j = 1; j <= Hoehe; ++j) {
            const TFeld& f = Spielfeld(i, j);
            ASSERT_FALSE(f.Aufgedeckt && f.Markiert);
            flaggen += f.Markiert ? 1 : 0;
            geraeumt += (f.Aufgedeckt || f.Markiert) ? 1 : 0;
            offeneMinen += (f.Aufgedeckt && f.Mine) ? 1 : 0;
        }
    }
    ASSERT_EQ(RestMinen, AnzahlMinen - flaggen);
    ASSERT_GE(RestMinen, 0);
    const QString knopf = Form1->sbNeuesSpiel->caption();
    ASSERT_TRUE(knopf == "[Neues Spiel]" || knopf == "Verloren!" || knopf == "Gewonnen!");
    ASSERT_LE(offeneMinen, 1);
    if (offeneMinen == 1) {
        ASSERT_FALSE(SpielLaeuft);
    } else {
        ASSERT_EQ(testhilfe::aufgedeckteZellen(), testhilfe::huelleOrakel());
        ASSERT_EQ(SpielLaeuft, geraeumt < Breite * Hoehe);
        // The strip shows the board unless a new game reset it and nothing moved since.
        ASSERT_EQ(Form1->laBomben->caption(), QStringLiteral("Minen: %1").arg(RestMinen));
        ASSERT_EQ(Form1->PBar1->position(), RestMinen);
        const int prozent = geraeumt * 100 / (Breite * Hoehe);
        ASSERT_EQ(Form1->PBar2->position(), prozent);
    }
    const int seite = (Breite + 1) * Rasterweite;
    ASSERT_EQ(Form1->imFeld->size(), QSize(seite, seite));
    ASSERT_EQ(Form1->size(), QSize(seite + 60, seite + 100));
    // Cells beyond the largest board seen so far stay as they were.
    for (int i = 1; i <= MaxGroesse; ++i) {
        for (int j = 1; j <= MaxGroesse; ++j) {
            if (i > breiteDavor || j > breiteDavor) {
                ASSERT_EQ(std::memcmp(&ausserhalb(i, j), &Spielfeld(i, j), sizeof(TFeld)), 0);
            }
        }
    }
}

TEST(Affe, ZufaelligeEingabenBrechenNichts) {
    std::mt19937 zufall(77);
    Maus maus(zufall);
    ui::SpeedButton* pfeile[] = {Form1->sb1, Form1->sb2, Form1->sb3, Form1->sb4};
    const TSpielfeld anfang = Spielfeld;
    int groessteBreite = Breite;
    int verloren = 0;
    int neueSpiele = 0;
    for (int schritt = 0; schritt < 20000; ++schritt) {
        const auto wahl = zufall() % 1000;
        if (wahl < 900) {
            const bool lief = SpielLaeuft;
            maus.schritt();
            verloren += (lief && Form1->sbNeuesSpiel->caption() == "Verloren!") ? 1 : 0;
        } else if (wahl < 970) {
            pfeile[zufall() % 4]->click();
        } else if (wahl < 995) {
            // The new game button with any dialog outcome.
            const auto ausgang = zufall() % 3;
            const int groesse = static_cast<int>(zufall() % 3);
            const int dichte = static_cast<int>(zufall() % 3);
            testhilfe::mitDialog(
                Form2, [] { Form1->sbNeuesSpiel->click(); },
                [=] {
                    Form2->rgGroesse->setItemIndex(groesse);
                    Form2->rgBomben->setItemIndex(dichte);
                    if (ausgang == 0) {
                        Form2->SpeedButton1->click();
                    } else if (ausgang == 1) {
                        Form2->SpeedButton2->click();
                    } else {
                        Form2->close();
                    }
                });
            groessteBreite = std::max(groessteBreite, Breite);
            neueSpiele += ausgang == 0 ? 1 : 0;
        } else {
            testhilfe::mitDialog(
                Form3, [] { Form1->sbInfo->click(); }, [] { Form3->close(); });
        }
        pruefeInvarianten(anfang, groessteBreite);
        if (testing::Test::HasFatalFailure()) {
            FAIL() << "after step " << schritt;
        }
    }
    // Otherwise the run would have checked little.
    EXPECT_GT(verloren, 10);
    EXPECT_GT(neueSpiele, 10);
    EXPECT_EQ(groessteBreite, 24);
}

} // namespace
