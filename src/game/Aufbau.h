// Setting up a new game: the mine total and the board's cells, shapes, mines and counts.
#pragma once

#include "game/Zufall.h"

#include <cstdint>

namespace game {

// round(Breite * 0.1 * Hoehe) for the game the program starts with.
std::int32_t minenStartregel(std::int32_t breite, std::int32_t hoehe);
// round(prozent * 0.01 * breite * hoehe) for a game chosen by the player.
std::int32_t minenDichteregel(std::int32_t prozent, std::int32_t breite, std::int32_t hoehe);

// Starts a game on Breite x Hoehe with AnzahlMinen mines, all already stored in the game state.
// Needs AnzahlMinen <= Breite * Hoehe, or placing the mines never ends.
void neuesSpiel(Zufallsquelle& quelle = zufall());

} // namespace game
