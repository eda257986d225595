// Memory over a long session: a thousand new games and ten thousand moves through the windows,
// the resident memory after the first game compared with that after the last.
#include "Hilfen.h"
#include "Unit1.h"
#include "game/Spielfeld.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <array>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

using namespace game;

namespace {

// VmRSS of this process in KiB, as the kernel counts it. The allocator first gives back what is
// free: glibc keeps freed window buffers in its heap once they have raised its adaptive mmap
// threshold, so without the trim the figure would depend on the order of the board sizes played.
long residentKiB() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& zeile : status.readAll().split('\n')) {
        if (zeile.startsWith("VmRSS:")) {
            return zeile.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return -1;
}

std::vector<std::pair<int, int>> zellen(bool mine) {
    std::vector<std::pair<int, int>> z;
    for (int i = 1; i <= Breite; ++i) {
        for (int j = 1; j <= Hoehe; ++j) {
            const TFeld& f = Spielfeld(i, j);
            if (!f.Aufgedeckt && !f.Markiert && f.Mine == mine) {
                z.emplace_back(i, j);
            }
        }
    }
    return z;
}

TEST(Speicher, TausendSpieleUndZehntausendZuegeLassenDenSpeicherNichtWachsen) {
    constexpr int Spiele = 1000;
    constexpr int ZuegeJeSpiel = 10;
    constexpr std::array<int, 3> Groessen{10, 18, 24};
    std::mt19937 zufall(1014);
    ui::SpeedButton* pfeile[] = {Form1->sb1, Form1->sb2, Form1->sb3, Form1->sb4};

    int zuege = 0;
    int verloren = 0;
    long nachErstem = 0;
    for (int spiel = 0; spiel < Spiele; ++spiel) {
        // The first and the last game on the largest board: the window's buffers, which follow
        // its size, are then alike at both readings.
        const bool gemessen = spiel == 0 || spiel == Spiele - 1;
        const int groesse = gemessen ? 2 : static_cast<int>(zufall() % 3);
        const int dichte = static_cast<int>(zufall() % 3);
        testhilfe::neuesSpielMit(groesse, dichte);
        ASSERT_EQ(Breite, Groessen[static_cast<std::size_t>(groesse)]) << "game " << spiel;
        ASSERT_TRUE(SpielLaeuft);

        // Moves that keep the game running (reveals, flags, releases off a cell), and in one
        // game of four a last move onto a mine, so that finished boards are painted too.
        while (zuege < (spiel + 1) * ZuegeJeSpiel && SpielLaeuft) {
            const bool letzter = zuege + 1 == (spiel + 1) * ZuegeJeSpiel;
            const auto wahl = zufall() % 100;
            if (letzter && spiel % 4 == 3) {
                const auto minen = zellen(true);
                ASSERT_FALSE(minen.empty());
                const auto [c, r] = minen[zufall() % minen.size()];
                testhilfe::klick(ui::MouseButton::Left, testhilfe::mitte(c, r));
                ASSERT_FALSE(SpielLaeuft);
                ++verloren;
            } else if (wahl < 65 && !zellen(false).empty()) {
                const auto frei = zellen(false);
                const auto [c, r] = frei[zufall() % frei.size()];
                testhilfe::klick(ui::MouseButton::Left, testhilfe::mitte(c, r));
            } else if (wahl < 90) {
                const int c = 1 + static_cast<int>(zufall() % static_cast<unsigned>(Breite));
                const int r = 1 + static_cast<int>(zufall() % static_cast<unsigned>(Hoehe));
                testhilfe::klick(ui::MouseButton::Right, testhilfe::mitte(c, r));
            } else {
                // Halfway between two centres: no cell, but counted, cascaded and repainted.
                testhilfe::klick(ui::MouseButton::Left, testhilfe::mitte(1, 1) + QPoint(11, 0));
            }
            ++zuege;
            if (wahl % 10 == 0) {
                pfeile[zufall() % 4]->click();
            }
            QCoreApplication::processEvents(); // the window repaints as on the screen
        }
        if (spiel == 0) {
            nachErstem = residentKiB();
            ASSERT_GT(nachErstem, 0) << "cannot read VmRSS";
        }
    }
    const long nachLetztem = residentKiB();

    EXPECT_EQ(zuege, Spiele * ZuegeJeSpiel);
    EXPECT_EQ(verloren, Spiele / 4);
    RecordProperty("rss_kib_after_first", std::to_string(nachErstem));
    RecordProperty("rss_kib_after_last", std::to_string(nachLetztem));
    EXPECT_LT(std::labs(nachLetztem - nachErstem), 1024)
        << "resident " << nachErstem << " KiB after the first game, " << nachLetztem
        << " KiB after the last";
}

} // namespace
