// Start-up benchmark on a private Xvfb server: time to the program's first viewable window and
// to its first painted pixels as the X server holds them, and the peak resident memory after
// one second, for the game and for a one-label Qt program, run by run in turn.
#include "Messung.h"
#include "XServer.h"

#include <QImage>
#include <QRgb>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace messung;

namespace {

struct Lauf {
    double sichtbar = 0;   // ms from the start to the first viewable window
    double gemalt = 0;     // ms to the first pixel that is not the black of the root
    double rechenzeit = 0; // ms of processor time the program had used by then
    double speicher = 0;   // peak resident memory after one second, MiB
};

// Whether any pixel of the picture has a colour other than black.
bool bemalt(const QImage& bild) {
    for (int y = 0; y < bild.height(); ++y) {
        const auto* zeile = reinterpret_cast<const QRgb*>(bild.constScanLine(y));
        for (int x = 0; x < bild.width(); ++x) {
            if ((zeile[x] & 0xffffffu) != 0) {
                return true;
            }
        }
    }
    return false;
}

Lauf miss(const Sitzung& server, xcb_connection_t* c, const std::string& programm) {
    const Programm p(server, {programm});
    Lauf lauf;
    quint32 fenster = 0;
    for (;;) {
        // One poll a millisecond: fine enough for times of a hundred milliseconds, and little
        // load next to the program that is being timed.
        schlafe(1);
        const Uhr::time_point jetzt = Uhr::now();
        if (millisekunden(p.start(), jetzt) > 20000 || !p.laeuft()) {
            abbruch(programm + " showed no painted window");
        }
        if (fenster == 0) {
            const std::vector<quint32> gezeigt = xserver::fensterVon(p.pid(), c);
            if (gezeigt.empty()) {
                continue;
            }
            fenster = gezeigt.front();
            lauf.sichtbar = millisekunden(p.start(), jetzt);
        }
        if (bemalt(xserver::bild(fenster, {}, c))) {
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

struct Kandidat {
    std::string name;
    std::string pfad;
    std::vector<Lauf> laeufe;
};

double med(const std::vector<Lauf>& l, double Lauf::*feld) {
    std::vector<double> werte;
    werte.reserve(l.size());
    for (const Lauf& x : l) {
        werte.push_back(x.*feld);
    }
    return median(werte);
}

std::vector<double> reihe(const std::vector<Lauf>& l, double Lauf::*feld) {
    std::vector<double> werte;
    werte.reserve(l.size());
    for (const Lauf& x : l) {
        werte.push_back(x.*feld);
    }
    return werte;
}

// One row: each program's median, then each game's ratio to the baseline (the last column),
// paired run by run: the median of the ratios of the runs.
void zeile(const char* was, const char* einheit, const std::vector<Kandidat>& alle,
           double Lauf::*feld) {
    std::printf("| %-26s |", was);
    for (const Kandidat& k : alle) {
        std::printf(" %8.1f %s |", med(k.laeufe, feld), einheit);
    }
    const std::vector<double> basis = reihe(alle.back().laeufe, feld);
    for (std::size_t k = 0; k + 1 < alle.size(); ++k) {
        std::printf(" %5.2f |", gepaarterQuotient(reihe(alle[k].laeufe, feld), basis));
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char* argv[]) {
    eigeneSitzung(argv, 1024, 768);
    int laeufe = 15;
    std::vector<Kandidat> alle;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--runs") == 0 && k + 1 < argc) {
            laeufe = std::atoi(argv[++k]);
        } else if (std::strcmp(argv[k], "--program") == 0 && k + 1 < argc) {
            // Other builds of the game, e.g. one from before a change, side by side.
            const std::string a = argv[++k];
            const auto gleich = a.find('=');
            alle.push_back({gleich == std::string::npos ? a : a.substr(0, gleich),
                            gleich == std::string::npos ? a : a.substr(gleich + 1),
                            {}});
        } else {
            laeufe = 0;
            break;
        }
    }
    if (laeufe < 1) {
        std::fprintf(stderr, "usage: %s [--runs N (at least 1)] [--program [NAME=]GAME]...\n",
                     argv[0]);
        return 2;
    }
    if (alle.empty()) {
        alle.push_back({"oktaquad", OKTAQUAD_PROGRAMM, {}});
    }
    alle.push_back({"baseline", STARTUP_BASIS, {}});
    const std::string lastVorher = last();

    const Sitzung server(1024, 768);
    const xserver::Verbindung c = xserver::verbinde();
    if (!c) {
        abbruch("cannot connect to the X server");
    }
    // Run 0 warms the caches (libraries, fonts) and is discarded. The order turns by one
    // program every run, so that none always follows the same other.
    const std::size_t n = alle.size();
    for (int lauf = 0; lauf <= laeufe; ++lauf) {
        for (std::size_t k = 0; k < n; ++k) {
            Kandidat& dran = alle[(k + static_cast<std::size_t>(lauf)) % n];
            const Lauf l = miss(server, c.get(), dran.pfad);
            if (lauf > 0) {
                dran.laeufe.push_back(l);
            }
        }
    }

    for (const Kandidat& k : alle) {
        for (double Lauf::*feld :
             {&Lauf::sichtbar, &Lauf::gemalt, &Lauf::rechenzeit, &Lauf::speicher}) {
            pruefeReihe(k.name, reihe(k.laeufe, feld), static_cast<std::size_t>(laeufe));
        }
    }
    std::printf("Start-up, %d runs each after a discarded warm-up, medians; ratios: median of the "
                "ratios\ngame / baseline run by run (load before: %s, after: %s)\n\n",
                laeufe, lastVorher.c_str(), last().c_str());
    std::printf("| %-26s |", "");
    for (const Kandidat& k : alle) {
        std::printf(" %12s |", k.name.substr(0, 12).c_str());
    }
    for (std::size_t k = 0; k + 1 < n; ++k) {
        std::printf(" %5s |", "ratio");
    }
    std::printf("\n|%s|", std::string(28, '-').c_str());
    for (std::size_t k = 0; k < n; ++k) {
        std::printf("%s|", std::string(14, '-').c_str());
    }
    for (std::size_t k = 0; k + 1 < n; ++k) {
        std::printf("%s|", std::string(7, '-').c_str());
    }
    std::printf("\n");
    zeile("first viewable window", "ms ", alle, &Lauf::sichtbar);
    zeile("first painted pixels", "ms ", alle, &Lauf::gemalt);
    zeile("processor time until then", "ms ", alle, &Lauf::rechenzeit);
    zeile("peak memory (VmHWM at 1 s)", "MiB", alle, &Lauf::speicher);
    schreibeAus();
    return 0;
}
