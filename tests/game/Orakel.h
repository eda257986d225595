// Independent reference computations for the rules' tests, and a scripted random source.
#pragma once

#include "game/Spielfeld.h"
#include "game/Zufall.h"

#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace testhilfe {

using Zelle = std::pair<int, int>; // (column, row)

// Replays a fixed sequence; running out is a test error, not a silent repeat.
class Folge final : public game::Zufallsquelle {
  public:
    explicit Folge(std::vector<double> werte) : werte_(std::move(werte)) {}
    double naechste() override {
        if (pos_ >= werte_.size()) {
            throw std::out_of_range("scripted random sequence exhausted");
        }
        return werte_[pos_++];
    }
    std::size_t verbraucht() const { return pos_; }

  private:
    std::vector<double> werte_;
    std::size_t pos_ = 0;
};

// The two draws that put a mine on (c, d) of a breite x hoehe board.
void fuegeZiehungHinzu(std::vector<double>& werte, int c, int d, int breite, int hoehe);

// Sets up a game of the given size with mines exactly on the given cells.
void starteMitMinen(int breite, int hoehe, const std::vector<Zelle>& minen);

// The neighbours of (i, j) on the torus, computed with modular arithmetic from the parity
// rule alone, independent of the board's stored shape and of the rules' enumeration.
std::vector<Zelle> nachbarnOrakel(int i, int j, int breite, int hoehe);

// Mines among the neighbours of (i, j), counted from the board's Mine flags.
int minenUmOrakel(int i, int j);

// The smallest superset of the revealed cells that holds, for every zero cell in it, all its
// unflagged neighbours: a plain breadth-first flood fill.
std::set<Zelle> huelleOrakel();

// The cells in play whose flag `eigenschaft` (Mine, Aufgedeckt, Markiert) is set.
std::set<Zelle> zellenMit(bool game::TFeld::*eigenschaft);

inline std::set<Zelle> aufgedeckteZellen() {
    return zellenMit(&game::TFeld::Aufgedeckt);
}
inline int zaehleMinen() {
    return static_cast<int>(zellenMit(&game::TFeld::Mine).size());
}

} // namespace testhilfe
