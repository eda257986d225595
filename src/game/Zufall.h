// The random source of the set-up: uniform reals in [0, 1).
#pragma once

#include <cstdint>
#include <random>

namespace game {

class Zufallsquelle {
  public:
    virtual ~Zufallsquelle() = default;
    // A uniform real r with 0 <= r < 1; never 1.0, or a column could land past the board.
    virtual double naechste() = 0;
};

// The program's own source: a 64-bit Mersenne Twister, seeded once from the time of day.
class Systemzufall final : public Zufallsquelle {
  public:
    void randomize(); // seeds from the time of day
    void seed(std::uint64_t wert) { engine_.seed(wert); }
    double naechste() override;

  private:
    std::mt19937_64 engine_;
};

Systemzufall& zufall(); // the run's one source

// Maps 64 random bits to [0, 1): the top 53 bits scaled by 2^-53, so every value is exact and
// the largest is 1 - 2^-53. (std::generate_canonical may round up to 1.0.)
constexpr double einheitsintervall(std::uint64_t bits) {
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

} // namespace game
