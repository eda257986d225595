// The program's random source.
#include "game/Zufall.h"

#include <chrono>

namespace game {

void Systemzufall::randomize() {
    const auto jetzt = std::chrono::system_clock::now().time_since_epoch();
    engine_.seed(static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(jetzt).count()));
}

double Systemzufall::naechste() {
    return einheitsintervall(engine_());
}

// The source is built on the first call and keeps its default seed, hence the same sequence, until
// randomize() or seed() is called.
Systemzufall& zufall() {
    static Systemzufall quelle;
    return quelle;
}

} // namespace game
