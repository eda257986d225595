// A move: the player's action on one cell, the cascade through zero cells and the outcome.
#pragma once

#include "game/Spielfeld.h"

#include <bitset>
#include <cstdint>

namespace game {

enum class Aktion { Keine, Aufdecken, MarkierungWechseln };
enum class Ergebnis { Laeuft, Verloren, Gewonnen };

// The cells a move revealed, the played one and the cascade's: how many, and in which rows.
struct Geoeffnet {
    std::int32_t anzahl = 0;
    std::bitset<MaxGroesse + 1> zeilen; // rows 1 .. Hoehe
};

struct Zugergebnis {
    Ergebnis ergebnis;
    std::int32_t prozent; // cleared percentage; left 0 and meaningless after a loss
    Geoeffnet geoeffnet;
};

// Makes a move on cell (c, r) in play; only while SpielLaeuft. Allocates nothing.
Zugergebnis ziehe(int c, int r, Aktion aktion);

// Opens the neighbourhood of every revealed zero cell until nothing changes, noting each cell it
// opens in `geoeffnet`; returns the number of sweeps made, the last of which changed nothing.
int kaskade(Geoeffnet* geoeffnet = nullptr);

// Revealed or flagged cells in play.
std::int32_t geraeumteFelder();

} // namespace game
