// Start-up benchmark on a private Xvfb server: time to the program's first viewable window and
// to its first painted pixels as the X server holds them, and the peak resident memory after
// one second, for the game and for a one-label Qt program, run by run in turn.
#include "XMessung.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace xmessung;

namespace {

struct Lauf {
    double sichtbar = 0;   // ms from the start to the first viewable window
    double gemalt = 0;     // ms to the first pixel that is not the black of the root
    double rechenzeit = 0; // ms of processor time the program had used by then
    double speicher = 0;   // peak resident memory after one second, MiB
};

Lauf miss(const XServer& server, const std::string& programm) {
    Display* d = server.anzeige();
    const Programm p(server, {programm});
    Lauf lauf;
    Window fenster = None;
    for (;;) {
        // One poll a millisecond: fine enough for times of a hundred milliseconds, and little
        // load next to the program that is being timed.
        schlafe(1);
        const Uhr::time_point jetzt = Uhr::now();
        if (millisekunden(p.start(), jetzt) > 20000 || !p.laeuft()) {
            abbruch(programm + " showed no painted window");
        }
        if (fenster == None) {
            fenster = sichtbaresFenster(d, p.pid());
            if (fenster == None) {
                continue;
            }
            lauf.sichtbar = millisekunden(p.start(), jetzt);
        }
        const Bereich b = aufDemSchirm(d, fenster);
        bool bemalt = false;
        for (const std::uint32_t wert : pixel(d, fenster, {0, 0, b.breite, b.hoehe})) {
            bemalt = bemalt || wert != 0;
        }
        if (bemalt) {
            lauf.gemalt = millisekunden(p.start(), Uhr::now());
            lauf.rechenzeit = p.rechenzeit();
            break;
        }
    }
    schlafe(1000 - millisekunden(p.start(), Uhr::now()));
    lauf.speicher = static_cast<double>(p.spitzenspeicherKiB()) / 1024.0;
    if (lauf.speicher <= 0) {
        abbruch("cannot read the peak memory of " + programm);
    }
    return lauf;
}

void zeile(const char* was, const char* einheit, double spiel, double basis) {
    std::printf("| %-26s | %8.1f %s | %8.1f %s | %5.2f |\n", was, spiel, einheit, basis, einheit,
                spiel / basis);
}

} // namespace

int main(int argc, char* argv[]) {
    eigenerSitzungsbus(argv);
    int laeufe = 15;
    // Another build of the game may be compared, e.g. one from before a change.
    std::string spiel = OKTAQUAD_PROGRAMM;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--runs") == 0 && k + 1 < argc) {
            laeufe = std::atoi(argv[++k]);
        } else if (std::strcmp(argv[k], "--program") == 0 && k + 1 < argc) {
            spiel = argv[++k];
        } else {
            std::fprintf(stderr, "usage: %s [--runs N] [--program GAME]\n", argv[0]);
            return 2;
        }
    }
    const std::string basis = STARTUP_BASIS;
    const std::string lastVorher = last();

    const XServer server(1024, 768);
    std::vector<Lauf> spielLaeufe;
    std::vector<Lauf> basisLaeufe;
    // Run 0 warms the caches (libraries, fonts) and is discarded. The order within a pair
    // changes every run, so that neither always follows the other.
    for (int k = 0; k <= laeufe; ++k) {
        const bool spielZuerst = k % 2 == 0;
        const Lauf a = miss(server, spielZuerst ? spiel : basis);
        const Lauf b = miss(server, spielZuerst ? basis : spiel);
        if (k > 0) {
            spielLaeufe.push_back(spielZuerst ? a : b);
            basisLaeufe.push_back(spielZuerst ? b : a);
        }
    }

    const auto med = [](const std::vector<Lauf>& l, double Lauf::*feld) {
        std::vector<double> werte;
        for (const Lauf& x : l) {
            werte.push_back(x.*feld);
        }
        return median(werte);
    };
    std::printf("Start-up, %d runs each after a discarded warm-up, medians "
                "(load before: %s, after: %s)\n\n",
                laeufe, lastVorher.c_str(), last().c_str());
    std::printf("| %-26s | %12s | %12s | %5s |\n", "", "oktaquad", "baseline", "ratio");
    std::printf("|%s|%s|%s|%s|\n", std::string(28, '-').c_str(), std::string(14, '-').c_str(),
                std::string(14, '-').c_str(), std::string(7, '-').c_str());
    zeile("first viewable window", "ms ", med(spielLaeufe, &Lauf::sichtbar),
          med(basisLaeufe, &Lauf::sichtbar));
    zeile("first painted pixels", "ms ", med(spielLaeufe, &Lauf::gemalt),
          med(basisLaeufe, &Lauf::gemalt));
    zeile("processor time until then", "ms ", med(spielLaeufe, &Lauf::rechenzeit),
          med(basisLaeufe, &Lauf::rechenzeit));
    zeile("peak memory (VmHWM at 1 s)", "MiB", med(spielLaeufe, &Lauf::speicher),
          med(basisLaeufe, &Lauf::speicher));
    return 0;
}
