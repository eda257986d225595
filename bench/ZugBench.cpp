// Benchmarks: the move with the longest cascade found on 24 x 24, and the set-up at 20 %.
#include "game/Aufbau.h"
#include "game/Spielfeld.h"
#include "game/Zug.h"

#include <benchmark/benchmark.h>

#include <cstdint>

using namespace game;

namespace {

struct Fall {
    std::uint64_t saat = 0;
    int c = 1;
    int r = 1;
    int durchlaeufe = 0;
};

void baue(std::uint64_t saat, int minen) {
    Systemzufall quelle;
    quelle.seed(saat);
    Breite = 24;
    Hoehe = 24;
    AnzahlMinen = minen;
    neuesSpiel(quelle);
}

// Searches many boards for the reveal whose cascade needs the most sweeps: zero areas that
// wind against the scan order cost one sweep per step back.
Fall schlimmsterFall(int minen) {
    Fall bester;
    for (std::uint64_t saat = 1; saat <= 300; ++saat) {
        baue(saat, minen);
        for (int c = 1; c <= 24; ++c) {
            for (int r = 1; r <= 24; ++r) {
                if (Spielfeld(c, r).Mine || Spielfeld(c, r).Minenzahl != 0) {
                    continue;
                }
                baue(saat, minen);
                Spielfeld(c, r).Aufgedeckt = true;
                const int n = kaskade();
                if (n > bester.durchlaeufe) {
                    bester = {saat, c, r, n};
                }
            }
        }
    }
    return bester;
}

void BM_ZugSchlimmsteKaskade(benchmark::State& state) {
    const int minen = static_cast<int>(state.range(0));
    const Fall fall = schlimmsterFall(minen);
    baue(fall.saat, minen);
    const TSpielfeld frisch = Spielfeld;
    for (auto _ : state) {
        state.PauseTiming();
        Spielfeld = frisch;
        SpielLaeuft = true;
        RestMinen = AnzahlMinen;
        state.ResumeTiming();
        benchmark::DoNotOptimize(ziehe(fall.c, fall.r, Aktion::Aufdecken));
    }
    state.counters["sweeps"] = fall.durchlaeufe;
}
BENCHMARK(BM_ZugSchlimmsteKaskade)->Arg(58)->Arg(115)->Unit(benchmark::kMicrosecond);

void BM_ZugLeeresBrett(benchmark::State& state) {
    // No mines: one reveal opens all 576 cells, starting where the scan reaches last.
    baue(1, 0);
    const TSpielfeld frisch = Spielfeld;
    for (auto _ : state) {
        state.PauseTiming();
        Spielfeld = frisch;
        SpielLaeuft = true;
        state.ResumeTiming();
        benchmark::DoNotOptimize(ziehe(24, 24, Aktion::Aufdecken));
    }
}
BENCHMARK(BM_ZugLeeresBrett)->Unit(benchmark::kMicrosecond);

void BM_ZugOhneKaskade(benchmark::State& state) {
    // A flag toggle still sweeps once and counts the board.
    baue(3, 115);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ziehe(1, 1, Aktion::Keine));
        SpielLaeuft = true;
    }
}
BENCHMARK(BM_ZugOhneKaskade)->Unit(benchmark::kMicrosecond);

void BM_Aufbau24x24Dichte20(benchmark::State& state) {
    Systemzufall quelle;
    quelle.seed(42);
    for (auto _ : state) {
        Breite = 24;
        Hoehe = 24;
        AnzahlMinen = minenDichteregel(20, 24, 24);
        neuesSpiel(quelle);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Aufbau24x24Dichte20)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
