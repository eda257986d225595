// Moves allocate nothing: this program counts every call of the global operator new.
#include "game/Aufbau.h"
#include "game/Spielfeld.h"
#include "game/Zug.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <tuple>
#include <vector>

namespace {

std::atomic<long> anforderungen{0};

void* hole(std::size_t n) {
    ++anforderungen;
    if (void* p = std::malloc(n == 0 ? 1 : n)) {
        return p;
    }
    throw std::bad_alloc();
}

void* holeAusgerichtet(std::size_t n, std::align_val_t a) {
    ++anforderungen;
    const auto ausrichtung = static_cast<std::size_t>(a);
    const std::size_t groesse = (n + ausrichtung - 1) / ausrichtung * ausrichtung;
    if (void* p = std::aligned_alloc(ausrichtung, groesse == 0 ? ausrichtung : groesse)) {
        return p;
    }
    throw std::bad_alloc();
}

} // namespace

// The replaceable forms of the standard library, all counted; the rest of the library's forms
// call these.
void* operator new(std::size_t n) {
    return hole(n);
}
void* operator new[](std::size_t n) {
    return hole(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return holeAusgerichtet(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return holeAusgerichtet(n, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

using namespace game;

namespace {

// Stores that the compiler must keep, so that no allocation below can be left out.
void* volatile ablage = nullptr;

// Without this, every count below would read zero whatever the moves did.
TEST(Zaehler, ZaehltJedeAnforderung) {
    const long vorher = anforderungen;
    std::vector<int> v;
    v.reserve(static_cast<std::size_t>(anforderungen.load() % 7 + 3));
    ablage = v.data();
    auto* einzeln = new int(static_cast<int>(v.capacity()));
    ablage = einzeln;
    struct alignas(64) Breit {
        char c[64];
    };
    auto* breit = new Breit[static_cast<std::size_t>(*einzeln % 2 + 1)];
    ablage = breit;
    EXPECT_EQ(anforderungen - vorher, 3);
    delete[] breit;
    delete einzeln;
}

int aufgedeckte() {
    int n = 0;
    for (int i = 1; i <= Breite; ++i) {
        for (int j = 1; j <= Hoehe; ++j) {
            n += Spielfeld(i, j).Aufgedeckt ? 1 : 0;
        }
    }
    return n;
}

class ZuegeOhneAllokation : public testing::TestWithParam<std::tuple<int, int>> {};

// Whole games: a reveal that cascades, random flags, reveals and idle moves, and then either a
// win (every mine flagged, every free cell revealed) or a loss.
TEST_P(ZuegeOhneAllokation, AufJedemBrett) {
    // Named, not bound: lambdas below capture the size, which clang 14 cannot do with a binding.
    const int groesse = std::get<0>(GetParam());
    const int prozent = std::get<1>(GetParam());
    std::mt19937 wuerfel(static_cast<unsigned>(groesse * 100 + prozent));
    Systemzufall quelle;
    quelle.seed(static_cast<std::uint64_t>(groesse * 1000 + prozent));
    int kaskaden = 0;
    int gewonnen = 0;
    int verloren = 0;
    for (int spiel = 0; spiel < 10; ++spiel) {
        Breite = groesse;
        Hoehe = groesse;
        AnzahlMinen = minenDichteregel(prozent, groesse, groesse);
        neuesSpiel(quelle);

        Ergebnis ergebnis = Ergebnis::Laeuft;
        const auto zug = [&](int c, int r, Aktion a) {
            const long vorher = anforderungen;
            const int offenVorher = aufgedeckte();
            ergebnis = ziehe(c, r, a).ergebnis;
            ASSERT_EQ(anforderungen - vorher, 0)
                << "move on (" << c << ',' << r << ") in game " << spiel;
            kaskaden += aufgedeckte() > offenVorher + 1 ? 1 : 0;
        };
        const auto zelle = [&] { return std::uniform_int_distribution<int>(1, groesse)(wuerfel); };

        // A free cell without mines around it, where a reveal opens its neighbourhood.
        for (int i = 1; i <= groesse && aufgedeckte() == 0; ++i) {
            for (int j = 1; j <= groesse && aufgedeckte() == 0; ++j) {
                if (!Spielfeld(i, j).Mine && Spielfeld(i, j).Minenzahl == 0) {
                    zug(i, j, Aktion::Aufdecken);
                }
            }
        }
        for (int k = 0; k < 40 && ergebnis == Ergebnis::Laeuft; ++k) {
            const int c = zelle();
            const int r = zelle();
            const int art = std::uniform_int_distribution<int>(0, 2)(wuerfel);
            if (art == 0) {
                zug(c, r, Aktion::Keine);
            } else if (art == 1) {
                zug(c, r, Aktion::MarkierungWechseln);
            } else if (!Spielfeld(c, r).Mine) {
                zug(c, r, Aktion::Aufdecken);
            }
        }
        // Clear the wrong flags, flag every mine, reveal the rest: a win; or step on a mine.
        const bool gewinnen = spiel % 2 == 0;
        for (int i = 1; i <= groesse && ergebnis == Ergebnis::Laeuft; ++i) {
            for (int j = 1; j <= groesse && ergebnis == Ergebnis::Laeuft; ++j) {
                const TFeld& f = Spielfeld(i, j);
                if (!f.Mine && f.Markiert) {
                    zug(i, j, Aktion::MarkierungWechseln);
                }
            }
        }
        for (int i = 1; i <= groesse && ergebnis == Ergebnis::Laeuft; ++i) {
            for (int j = 1; j <= groesse && ergebnis == Ergebnis::Laeuft; ++j) {
                const TFeld& f = Spielfeld(i, j);
                if (f.Mine && !f.Markiert) {
                    zug(i, j, gewinnen ? Aktion::MarkierungWechseln : Aktion::Aufdecken);
                } else if (!f.Mine && !f.Aufgedeckt) {
                    zug(i, j, Aktion::Aufdecken);
                }
            }
        }
        gewonnen += ergebnis == Ergebnis::Gewonnen ? 1 : 0;
        verloren += ergebnis == Ergebnis::Verloren ? 1 : 0;
    }
    // The games took the paths they were meant to take.
    EXPECT_GE(kaskaden, 10);
    EXPECT_EQ(gewonnen, 5);
    EXPECT_EQ(verloren, 5);
}

INSTANTIATE_TEST_SUITE_P(NeunBretter, ZuegeOhneAllokation,
                         testing::Combine(testing::Values(10, 18, 24),
                                          testing::Values(10, 15, 20)));

} // namespace
