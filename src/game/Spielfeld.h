// The board model: the cell record, the 25 x 25 board, the game state and the torus neighbourhood.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>

namespace game {

// One cell. The field order is part of the model.
struct TFeld {
    std::int32_t Nachbarn = 4; // 4: square, 8: octagon; also the count of neighbour offsets used
    bool Mine = false;
    std::int32_t Minenzahl = 0; // mines among the neighbours
    bool Aufgedeckt = false;
    bool Markiert = false;
    std::int32_t Farbe = 1; // shade class 1, 2 or 3
};

inline constexpr int MaxGroesse = 25;
inline constexpr int Rasterweite = 22; // pixels between neighbouring cell centres

// The board, indexed (column, row), both from 1 to 25. Only 1..Breite x 1..Hoehe is in play.
class TSpielfeld {
  public:
    TFeld& operator()(int i, int j) {
        assert(i >= 1 && i <= MaxGroesse && j >= 1 && j <= MaxGroesse);
        return felder_[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
    }
    const TFeld& operator()(int i, int j) const {
        assert(i >= 1 && i <= MaxGroesse && j >= 1 && j <= MaxGroesse);
        return felder_[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
    }

  private:
    std::array<std::array<TFeld, MaxGroesse>, MaxGroesse> felder_{};
};

// The game in play: one instance of each for the whole run.
extern TSpielfeld Spielfeld;
extern std::int32_t Breite;
extern std::int32_t Hoehe;
extern std::int32_t AnzahlMinen;
extern std::int32_t RestMinen;
extern std::int32_t VersatzX;
extern std::int32_t VersatzY;
extern bool SpielLaeuft;
extern bool MausGedrueckt;

struct TVersatz {
    int dx;
    int dy;
};

// Orthogonal offsets first: a square uses entries 0..3, an octagon all eight.
inline constexpr std::array<TVersatz, 8> NachbarVersatz{{
    {-1, 0},  // left
    {0, -1},  // up
    {1, 0},   // right
    {0, 1},   // down
    {-1, -1}, // up-left
    {1, -1},  // up-right
    {1, 1},   // down-right
    {-1, 1},  // down-left
}};

// Squares where column and row have the same parity, octagons elsewhere: a chessboard.
constexpr std::int32_t nachbarnVon(int i, int j) {
    return (i % 2 == j % 2) ? 4 : 8;
}

// Squares share shade 1; octagons alternate by column: 3 in odd columns, 2 in even ones.
constexpr std::int32_t farbeVon(int i, int j) {
    if (nachbarnVon(i, j) == 4) {
        return 1;
    }
    return (i % 2 == 1) ? 3 : 2;
}

// Calls f(column, row) for each neighbour of cell (i, j) in table order, wrapped round the
// torus. One correction suffices because every offset is -1, 0 or 1.
template <class F> void fuerJedenNachbarn(int i, int j, F&& f) {
    const int anzahl = Spielfeld(i, j).Nachbarn;
    for (int k = 0; k < anzahl; ++k) {
        int c = i + NachbarVersatz[static_cast<std::size_t>(k)].dx;
        int r = j + NachbarVersatz[static_cast<std::size_t>(k)].dy;
        if (c < 1) {
            c = Breite;
        }
        if (r < 1) {
            r = Hoehe;
        }
        if (c > Breite) {
            c = 1;
        }
        if (r > Hoehe) {
            r = 1;
        }
        f(c, r);
    }
}

} // namespace game
