// The status strip's two progress bars as the X server shows them while real clicks flag, unflag
// and reveal cells: each bar's fill follows its position, whatever came before.
#include "Hilfen.h"
#include "Orakel.h"
#include "Testausgabe.h"
#include "XServer.h"

#include "Anwendung.h"
#include "Unit1.h"
#include "game/Spielfeld.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using testhilfe::Zelle;

namespace {

// The columns of a bar's middle row that its fill covers, as the X server holds them: the
// groove is grey, the fill blue.
int fuellung(const QImage& bild, const ui::ProgressBar* bar) {
    const QRect r = bar->geometry().translated(bar->parentWidget()->mapTo(Form1, QPoint()));
    const int y = r.top() + r.height() / 2;
    int n = 0;
    for (int x = r.left(); x <= r.right(); ++x) {
        const QRgb p = bild.pixel(x, y);
        n += qBlue(p) > qRed(p) + 32 ? 1 : 0;
    }
    return n;
}

// What a smooth bar of the given width shows at a position, clamped into its range.
int erwarteteFuellung(int position, int maximum, int breite) {
    return std::clamp(position, 0, maximum) * breite / maximum;
}

enum class Art { Markieren, Aufdecken, NeuesSpiel };

struct Schritt {
    Art art;
    Zelle zelle;
};

// A game with mines on the given cells and the moves played on it, one by one.
struct Ablauf {
    const char* name;
    int groesse;
    std::vector<Zelle> minen;
    std::vector<Schritt> schritte;
};

void PrintTo(const Ablauf& a, std::ostream* os) {
    *os << a.name;
}

Schritt flagge(int c, int r) {
    return {Art::Markieren, {c, r}};
}

Schritt decke(int c, int r) {
    return {Art::Aufdecken, {c, r}};
}

// The mines on the first rows, row after row, n of them.
std::vector<Zelle> minenOben(int groesse, int n) {
    std::vector<Zelle> m;
    for (int k = 0; k < n; ++k) {
        m.push_back({k % groesse + 1, k / groesse + 1});
    }
    return m;
}

// Flags on the cells of row r from column von to bis, in that order (either way round).
std::vector<Schritt> flaggen(int r, int von, int bis) {
    std::vector<Schritt> s;
    for (int c = von;; c += von <= bis ? 1 : -1) {
        s.push_back(flagge(c, r));
        if (c == bis) {
            return s;
        }
    }
}

std::vector<Schritt> aufdecken(int r, int von, int bis) {
    std::vector<Schritt> s;
    for (int c = von; c <= bis; ++c) {
        s.push_back(decke(c, r));
    }
    return s;
}

std::vector<Schritt> zusammen(std::initializer_list<std::vector<Schritt>> teile) {
    std::vector<Schritt> s;
    for (const auto& t : teile) {
        s.insert(s.end(), t.begin(), t.end());
    }
    return s;
}

class Fortschritt : public ::testing::TestWithParam<Ablauf> {
  protected:
    static void SetUpTestSuite() {
        if (!Form1) {
            erzeugeFenster();
            Form1->show();
        }
    }

    void SetUp() override {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1, xserver::Wartezeit));
        ASSERT_EQ(Form1->devicePixelRatio(), 1.0) << "xdotool speaks device pixels";
    }

    // A click with an X button on a cell, as the player makes it.
    static ::testing::AssertionResult klicke(Zelle z, int knopf) {
        const QPoint p = Form1->imFeld->mapToGlobal(testhilfe::mitte(z.first, z.second));
        QString fehler;
        if (!xserver::xdotool({QStringLiteral("mousemove"), QString::number(p.x()),
                               QString::number(p.y()), QStringLiteral("click"),
                               QString::number(knopf)},
                              nullptr, &fehler)) {
            return ::testing::AssertionFailure() << fehler.toStdString();
        }
        return ::testing::AssertionSuccess();
    }

    // Both bars as the X server shows them, against the positions the game gave them.
    static ::testing::AssertionResult zeigen(int restMinen, const std::string& schritt) {
        const int breite1 = Form1->PBar1->width();
        const int breite2 = Form1->PBar2->width();
        const int soll1 = erwarteteFuellung(restMinen, game::AnzahlMinen, breite1);
        int soll2 = -1;
        int ist1 = -1;
        int ist2 = -1;
        xserver::warteBis([&] {
            // The figure the label shows is the bar's position.
            const QString text = Form1->laGebiet->caption();
            const int prozent = text.mid(text.indexOf(QLatin1Char(' ')) + 1).chopped(1).toInt();
            soll2 = erwarteteFuellung(prozent, 100, breite2);
            const QImage bild = xserver::bild(static_cast<quint32>(Form1->winId()));
            if (bild.isNull()) {
                return false;
            }
            ist1 = fuellung(bild, Form1->PBar1);
            ist2 = fuellung(bild, Form1->PBar2);
            return ist1 == soll1 && ist2 == soll2;
        });
        if (ist1 == soll1 && ist2 == soll2) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "after " << schritt << ": PBar1 shows " << ist1 << " of " << breite1 << " px, "
               << soll1 << " expected (\"" << Form1->laBomben->caption().toStdString()
               << "\"); PBar2 shows " << ist2 << " px, " << soll2 << " expected (\""
               << Form1->laGebiet->caption().toStdString() << "\")";
    }
};

TEST_P(Fortschritt, BalkenZeigenIhreStellung) {
    const Ablauf& a = GetParam();
    game::MausGedrueckt = false; // a press left open by an earlier test
    testhilfe::neuesSpielMitMinen(a.groesse, a.minen);
    const int minen = static_cast<int>(a.minen.size());
    ASSERT_EQ(game::AnzahlMinen, minen);
    ASSERT_TRUE(zeigen(minen, "the new game"));

    int gesetzt = 0;
    for (std::size_t k = 0; k < a.schritte.size(); ++k) {
        const Schritt& s = a.schritte[k];
        const std::string was = "step " + std::to_string(k + 1) + " (" +
                                std::to_string(s.zelle.first) + ", " +
                                std::to_string(s.zelle.second) + ")";
        if (s.art == Art::NeuesSpiel) {
            testhilfe::neuesSpielMitMinen(a.groesse, a.minen);
            gesetzt = 0;
        } else if (s.art == Art::Markieren) {
            // No more flags than mines: a flag beyond them is not set.
            const bool vorher = game::Spielfeld(s.zelle.first, s.zelle.second).Markiert;
            gesetzt += vorher ? -1 : (gesetzt < minen ? 1 : 0);
            ASSERT_TRUE(klicke(s.zelle, 3));
            const QString soll = QStringLiteral("Minen: %1").arg(minen - gesetzt);
            ASSERT_TRUE(xserver::warteBis([&] { return Form1->laBomben->caption() == soll; }))
                << was << ": the label shows " << Form1->laBomben->caption().toStdString();
        } else {
            ASSERT_TRUE(klicke(s.zelle, 1));
            ASSERT_TRUE(xserver::warteBis([&] {
                return game::Spielfeld(s.zelle.first, s.zelle.second).Aufgedeckt;
            })) << was
                << " not revealed";
            ASSERT_TRUE(game::SpielLaeuft) << was << " ended the game";
        }
        ASSERT_TRUE(zeigen(minen - gesetzt, was));
    }
}

const Schritt NeuesSpiel{Art::NeuesSpiel, {0, 0}};

INSTANTIATE_TEST_SUITE_P(
    Ablaeufe, Fortschritt,
    ::testing::Values(
        // Ten mines on the top row: each flag is 8.1 px of PBar1, each revealed cell of the second
        // row 1 % of the board, under one px of PBar2. Down to zero and a flag too many, up
        // again, and the new game's reset.
        Ablauf{"Zehn", 10, minenOben(10, 10),
               zusammen({flaggen(1, 1, 7),
                         flaggen(9, 1, 5),
                         flaggen(9, 5, 1),
                         flaggen(1, 7, 1),
                         aufdecken(2, 1, 10),
                         flaggen(1, 1, 6),
                         {NeuesSpiel},
                         flaggen(1, 1, 3)})},
        // 48 mines: 1.69 px a flag. Many small steps of PBar2 one after another.
        Ablauf{"Achtzehn", 18, minenOben(18, 48),
               zusammen({flaggen(1, 1, 18),
                         flaggen(1, 18, 1),
                         aufdecken(4, 1, 18),
                         flaggen(2, 1, 12),
                         {NeuesSpiel},
                         flaggen(7, 1, 4)})},
        // 115 mines: 0.7 px a flag, so most flags move PBar1 by nothing, and some by one px.
        Ablauf{"Vierundzwanzig", 24, minenOben(24, 115),
               zusammen({flaggen(1, 1, 24),
                         flaggen(2, 1, 10),
                         flaggen(2, 10, 1),
                         aufdecken(6, 1, 24),
                         flaggen(1, 24, 13),
                         {NeuesSpiel},
                         flaggen(10, 1, 2)})}),
    [](const ::testing::TestParamInfo<Ablauf>& i) { return std::string(i.param.name); });

} // namespace
