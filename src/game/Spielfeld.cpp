// The single instances of the board and the game state.
#include "game/Spielfeld.h"

namespace game {

TSpielfeld Spielfeld;
std::int32_t Breite = 10;
std::int32_t Hoehe = 10;
std::int32_t AnzahlMinen = 10;
std::int32_t RestMinen = 10;
std::int32_t VersatzX = 0;
std::int32_t VersatzY = 0;
bool SpielLaeuft = false;
bool MausGedrueckt = false;

} // namespace game
