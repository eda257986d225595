// Screen geometry: rounding to the nearest centre, the 9-pixel tolerance and the wrap.
#include "Orakel.h"
#include "game/Raster.h"
#include "game/Spielfeld.h"

#include <gtest/gtest.h>

#include <climits>

using namespace game;

namespace {

struct Fall {
    int x, y;
    // Horizontal scroll in whole cells, not pixels.
    int versatzX;
    bool getroffen;
    int spalte, zeile; // checked only when getroffen
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Fall.
void PrintTo(const Fall& f, std::ostream* os) {
    *os << "(" << f.x << "," << f.y << ") VersatzX " << f.versatzX;
}

class ZelleBei : public testing::TestWithParam<Fall> {};

TEST_P(ZelleBei, Brett10) {
    const Fall& f = GetParam();
    testhilfe::starteMitMinen(10, 10, {});
    // Has to follow the set-up, which resets the offset to 0.
    VersatzX = f.versatzX;
    const Treffer t = zelleBei(f.x, f.y);
    EXPECT_EQ(t.getroffen, f.getroffen);
    if (f.getroffen) {
        EXPECT_EQ(t.spalte, f.spalte);
        EXPECT_EQ(t.zeile, f.zeile);
    }
    // Checked for misses too: even then the returned cell must lie on the board.
    EXPECT_GE(t.spalte, 1);
    EXPECT_LE(t.spalte, 10);
    EXPECT_GE(t.zeile, 1);
    EXPECT_LE(t.zeile, 10);
}

// Centres lie 22 pixels apart, so 44 is screen column 2, and 53 still hits while 54 misses. At 11
// the point is 11 away from both centres, so either rounding misses. Board column is screen column
// minus VersatzX, wrapped: x = -22 is screen column -1, that is 9, and with offset 3 gives 6. The
// last case is screen column 51, which wraps to 1.
INSTANTIATE_TEST_SUITE_P(
    Toleranz, ZelleBei,
    testing::Values(Fall{44, 44, 0, true, 2, 2}, Fall{53, 35, 0, true, 2, 2},  // 9 off
                    Fall{35, 53, 0, true, 2, 2}, Fall{54, 44, 0, false, 0, 0}, // 10 off
                    Fall{34, 44, 0, false, 0, 0}, Fall{44, 54, 0, false, 0, 0},
                    Fall{44, 34, 0, false, 0, 0}, Fall{11, 44, 0, false, 0, 0}, // halfway
                    Fall{33, 44, 0, false, 0, 0}, Fall{-11, 44, 0, false, 0, 0},
                    Fall{-33, 44, 0, false, 0, 0}, Fall{44, -11, 0, false, 0, 0},
                    Fall{5, 22, 0, true, 10, 1},   // left edge: last screen column
                    Fall{236, 22, 0, true, 1, 1},  // right edge: first screen column
                    Fall{-22, 22, 0, true, 9, 1},  // screen column Breite - 1
                    Fall{-22, 22, 3, true, 6, 1},  // ... whatever the offset
                    Fall{-22, 22, 9, true, 10, 1}, //
                    Fall{-31, -31, 0, true, 9, 9}, // negative positions round down
                    Fall{-13, 0, 0, true, 9, 10},  //
                    Fall{88, 44, 3, true, 1, 2},   // screen column 4 with VersatzX 3
                    Fall{22 + 220 * 5, 22, 0, true, 1, 1}));

// Only the range is checked. Adding half a cell to INT_MAX, or taking an offset from INT_MIN,
// would overflow an int, so the extremes test the arithmetic itself.
TEST(ZelleBei, ExtremePositionenLandenImSpiel) {
    testhilfe::starteMitMinen(18, 18, {});
    for (int x : {INT_MIN, INT_MIN + 1, -1000000, -1, 0, 1, 1000000, INT_MAX - 1, INT_MAX}) {
        for (int y : {INT_MIN, -5, 0, 7, INT_MAX}) {
            const Treffer t = zelleBei(x, y);
            EXPECT_GE(t.spalte, 1);
            EXPECT_LE(t.spalte, 18);
            EXPECT_GE(t.zeile, 1);
            EXPECT_LE(t.zeile, 18);
        }
    }
}

TEST(ZelleBei, KehrtDieBildschirmplatzierungUm) {
    for (int groesse : {10, 18, 24}) {
        testhilfe::starteMitMinen(groesse, groesse, {});
        for (int vx = 0; vx < groesse; ++vx) {
            VersatzX = vx;
            // 7 shares no factor with 10, 18 or 24, so VersatzY also takes each value once per
            // size, but in a different order from VersatzX.
            VersatzY = (vx * 7) % groesse;
            for (int i = 1; i <= groesse; ++i) {
                for (int j = 1; j <= groesse; ++j) {
                    const int x = bildschirmSpalte(i) * Rasterweite;
                    const int y = bildschirmZeile(j) * Rasterweite;
                    // Shifts the point by -9 to 9 pixels, the full tolerance, in opposite
                    // directions for x and y. Cell 1 gives -8 in x and +8 in y; cell 18 gives +9
                    // and -9.
                    const Treffer t = zelleBei(x + (i % 19) - 9, y - (j % 19) + 9);
                    ASSERT_TRUE(t.getroffen);
                    ASSERT_EQ(t.spalte, i);
                    ASSERT_EQ(t.zeile, j);
                }
            }
        }
    }
}

// Column 8 moves to 11 and wraps to 1, while column 7 lands on 10 and must not wrap to 0.
TEST(Bildschirm, VersatzDreiAufZehn) {
    testhilfe::starteMitMinen(10, 10, {});
    VersatzX = 3;
    EXPECT_EQ(bildschirmSpalte(8), 1);
    EXPECT_EQ(bildschirmSpalte(1), 4);
    EXPECT_EQ(bildschirmSpalte(7), 10);
}

} // namespace
