// Screen geometry of the board.
#include "game/Raster.h"

#include "game/Spielfeld.h"

#include <cstdint>
#include <cstdlib>

namespace game {

namespace {

constexpr std::int64_t Toleranz = 9;

// Division rounded down and a remainder that is never negative: C++ truncates towards zero,
// which would put negative positions on the wrong cell.
std::int64_t abgerundet(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

std::int64_t modulo(std::int64_t a, std::int64_t b) {
    return a - abgerundet(a, b) * b;
}

// The nearest centre index; exact halves are rejected by the tolerance either way.
std::int64_t naechsteMitte(std::int64_t p) {
    return abgerundet(p + Rasterweite / 2, Rasterweite);
}

} // namespace

int bildschirmSpalte(int i) {
    int s = i + VersatzX;
    if (s > Breite) {
        s -= Breite;
    }
    return s;
}

int bildschirmZeile(int j) {
    int t = j + VersatzY;
    if (t > Hoehe) {
        t -= Hoehe;
    }
    return t;
}

Treffer zelleBei(int x, int y) {
    const std::int64_t a = naechsteMitte(x);
    const std::int64_t b = naechsteMitte(y);
    const bool getroffen =
        std::llabs(a * Rasterweite - x) <= Toleranz && std::llabs(b * Rasterweite - y) <= Toleranz;
    const auto c = static_cast<int>(modulo(a - 1 - VersatzX, Breite) + 1);
    const auto r = static_cast<int>(modulo(b - 1 - VersatzY, Hoehe) + 1);
    return {c, r, getroffen};
}

} // namespace game
