// The tiling: shapes and the wrapped neighbour order (the shades are checked as painted).
#include "Orakel.h"
#include "game/Spielfeld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

using namespace game;
using testhilfe::Zelle;

namespace {

// Keeps the visits in the order the callback receives them, repeats included, so callers can check
// the sequence as well as the content.
std::vector<Zelle> nachbarnVonRegel(int i, int j) {
    std::vector<Zelle> n;
    fuerJedenNachbarn(i, j, [&n](int c, int r) { n.emplace_back(c, r); });
    return n;
}

// Shape and neighbour tests need a board size but no mines. The board is global, so this has to
// run before a query, or the size of an earlier test would still apply.
void spieleLeer(int groesse) {
    testhilfe::starteMitMinen(groesse, groesse, {});
}

struct NachbarFall {
    int i, j;
    std::vector<Zelle> erwartet;
};

void PrintTo(const NachbarFall& f, std::ostream* os) {
    *os << "(" << f.i << "," << f.j << ")";
}

class NachbarReihenfolge : public testing::TestWithParam<NachbarFall> {};

// Vector equality compares length and order, so a missing, extra or swapped neighbour fails.
TEST_P(NachbarReihenfolge, FolgtDerTabelleMitUmbruch) {
    spieleLeer(10);
    const auto& fall = GetParam();
    EXPECT_EQ(nachbarnVonRegel(fall.i, fall.j), fall.erwartet);
}

// The order is left, up, right, down, then the diagonals clockwise from upper left. For (2,1), up
// wraps to (2,10) and the upper left diagonal to (1,10). Cells with an even i + j, such as (1,1)
// and (10,10), are squares and stop after four.
INSTANTIATE_TEST_SUITE_P(
    Brett10, NachbarReihenfolge,
    testing::Values(
        NachbarFall{1, 1, {{10, 1}, {1, 10}, {2, 1}, {1, 2}}},
        NachbarFall{2, 1, {{1, 1}, {2, 10}, {3, 1}, {2, 2}, {1, 10}, {3, 10}, {3, 2}, {1, 2}}},
        NachbarFall{10, 1, {{9, 1}, {10, 10}, {1, 1}, {10, 2}, {9, 10}, {1, 10}, {1, 2}, {9, 2}}},
        NachbarFall{10, 10, {{9, 10}, {10, 9}, {1, 10}, {10, 1}}}));

class AlleGroessen : public testing::TestWithParam<int> {};

TEST_P(AlleGroessen, HalbQuadrateHalbAchtecke) {
    const int n = GetParam();
    spieleLeer(n);
    int quadrate = 0;
    int achtecke = 0;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            (Spielfeld(i, j).Nachbarn == 4 ? quadrate : achtecke) += 1;
        }
    }
    EXPECT_EQ(quadrate, n * n / 2);
    EXPECT_EQ(achtecke, n * n / 2);
}

// Sorting leaves only the content to compare, and a cell visited twice would still fail. The way
// back matters because a mine must count for exactly those cells that count it as a neighbour.
TEST_P(AlleGroessen, NachbarschaftStimmtMitModuloRechnungUndIstSymmetrisch) {
    const int n = GetParam();
    spieleLeer(n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            auto regel = nachbarnVonRegel(i, j);
            auto orakel = testhilfe::nachbarnOrakel(i, j, n, n);
            std::sort(regel.begin(), regel.end());
            std::sort(orakel.begin(), orakel.end());
            ASSERT_EQ(regel, orakel) << i << "," << j;
            for (const auto& [c, r] : regel) {
                const auto zurueck = nachbarnVonRegel(c, r);
                ASSERT_NE(std::find(zurueck.begin(), zurueck.end(), Zelle{i, j}), zurueck.end());
            }
        }
    }
}

// An orthogonal step changes i + j by an odd amount, even over the seam (10 to 1 is 9), so the
// shape flips; a diagonal step keeps it. The first four entries are the orthogonal ones, hence k
// >= 4.
TEST_P(AlleGroessen, OrthogonaleNachbarnWechselnDieFormDiagonaleNicht) {
    const int n = GetParam();
    spieleLeer(n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            const auto nachbarn = nachbarnVonRegel(i, j);
            for (std::size_t k = 0; k < nachbarn.size(); ++k) {
                const int form = Spielfeld(nachbarn[k].first, nachbarn[k].second).Nachbarn;
                const bool gleicheForm = form == Spielfeld(i, j).Nachbarn;
                EXPECT_EQ(gleicheForm, k >= 4) << i << "," << j << " entry " << k;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Angeboten, AlleGroessen, testing::Values(10, 18, 24));

} // namespace
