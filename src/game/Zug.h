// A move: the player's action on one cell, the cascade through zero cells and the outcome.
#pragma once

#include <cstdint>

namespace game {

enum class Aktion { Keine, Aufdecken, MarkierungWechseln };
enum class Ergebnis { Laeuft, Verloren, Gewonnen };

struct Zugergebnis {
    Ergebnis ergebnis;
    std::int32_t prozent; // cleared percentage; left 0 and meaningless after a loss
};

// Makes a move on cell (c, r) in play; only while SpielLaeuft. Allocates nothing.
Zugergebnis ziehe(int c, int r, Aktion aktion);

// Opens the neighbourhood of every revealed zero cell until nothing changes; returns the number
// of sweeps made, the last of which changed nothing.
int kaskade();

// Revealed or flagged cells in play.
std::int32_t geraeumteFelder();

} // namespace game
