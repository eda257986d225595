// The instructions the game executes for a click, counted by callgrind: the game runs under
// valgrind on a private Xvfb server, its counts zeroed before and dumped after the clicks of
// each kind (callgrind_control), so that a dump holds everything the process did from the X
// events of the click to the flush of its repaint. Run by bench/klick/instruktionen.sh, which
// reads the dumps; prints one line per dump of one click: its kind and the file.
#include "Messung.h"
#include "Spiel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace messung;
using namespace klick;

namespace {

class Zaehlung {
  public:
    Zaehlung(pid_t pid, std::string ausgabe) : pid_(pid), ausgabe_(std::move(ausgabe)) {}

    void befehl(const std::string& was) const {
        const std::string zeile =
            "callgrind_control " + was + " " + std::to_string(pid_) + " > /dev/null 2>&1";
        if (std::system(zeile.c_str()) != 0) {
            abbruch("callgrind_control " + was + " failed");
        }
    }
    void null() const { befehl("-z"); }
    // Dumps what was counted since the last zero as one click of that kind.
    void ablegen(const std::string& art) {
        befehl("-d");
        const std::string datei = ausgabe_ + "/callgrind.out." + std::to_string(++abgelegt_);
        if (!std::filesystem::exists(datei)) {
            abbruch("callgrind wrote no " + datei);
        }
        std::printf("%s %s\n", art.c_str(), datei.c_str());
        std::fflush(stdout);
    }

  private:
    pid_t pid_;
    std::string ausgabe_;
    int abgelegt_ = 0;
};

} // namespace

int main(int argc, char* argv[]) {
    eigeneSitzung(argv, 1280, 1024);
    int klicks = 10;
    std::string programm = OKTAQUAD_PROGRAMM;
    std::string ausgabe;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--clicks") == 0 && k + 1 < argc) {
            klicks = std::atoi(argv[++k]);
        } else if (std::strcmp(argv[k], "--program") == 0 && k + 1 < argc) {
            programm = argv[++k];
        } else if (std::strcmp(argv[k], "--out") == 0 && k + 1 < argc) {
            ausgabe = argv[++k];
        } else {
            klicks = 0;
            break;
        }
    }
    if (klicks < 1 || ausgabe.empty()) {
        std::fprintf(stderr, "usage: %s --out DIR [--clicks N (at least 1)] [--program GAME]\n",
                     argv[0]);
        return 2;
    }
    ausgabe = std::filesystem::absolute(ausgabe).string();
    // Under callgrind the game is many times slower: every wait may last fifty times as long.
    setzeGeduld(50);

    const Sitzung server(1280, 1024);
    Anschluss x;
    // Counting starts only when asked: the start-up is not what is counted.
    const Programm spiel(server, {VALGRIND, "--tool=callgrind", "--instr-atstart=no",
                                  "--callgrind-out-file=" + ausgabe + "/callgrind.out", programm});
    const quint32 fenster = warteAufFenster(x, spiel.pid(), "Oktaquad", 20000);
    if (fenster == 0) {
        abbruch("the game showed no window");
    }
    warteAufBild(x, fenster);
    neuesSpiel(x, spiel.pid(), fenster, Groesse, true, false);
    Zaehlung zaehlung(spiel.pid(), ausgabe);
    zaehlung.befehl("-i on");
    const Punkt mitte = zelle(Groesse / 2, Groesse / 2);
    // Every other click 4 pixels left or right: never a double click.
    const auto daneben = [](Punkt p, int k) { return Punkt{p.x + (k % 2 == 0 ? -4 : 4), p.y}; };
    // What settles after the first changed pixels (the rest of the pass, the accessibility
    // bookkeeping) belongs to the click.
    const auto nachklang = [] { schlafe(500); };

    // Two toggles first, so that the progress bar has painted both its looks; then each click
    // counted on its own, so that a one-off cost (a glyph rendered for the first time) shows as
    // one click's and not in the median.
    for (int k = 0; k < 2; ++k) {
        missKlick(x, fenster, daneben(mitte, k), mitte, Rechts);
    }
    nachklang();
    for (int k = 0; k < klicks; ++k) {
        zaehlung.null();
        missKlick(x, fenster, daneben(mitte, k), mitte, Rechts);
        nachklang();
        zaehlung.ablegen("flag_toggle");
    }
    missKlick(x, fenster, pfeilOben(Groesse), mitte, Links);
    nachklang();
    for (int k = 0; k < klicks; ++k) {
        zaehlung.null();
        missKlick(x, fenster, daneben(pfeilOben(Groesse), k), mitte, Links);
        nachklang();
        zaehlung.ablegen("scroll");
    }

    // Reveals of random hidden cells on fresh games, each counted on its own and dumped when the
    // cells it opened make it one of the kinds still wanted; the new games with them.
    std::mt19937 zufall(20261214);
    int einzeln = 0, kaskaden = 0, neue = 0, spiele = 0;
    bool vorbei = false;
    while (einzeln < klicks || kaskaden < klicks || neue < klicks) {
        if (++spiele > 50 * klicks + 50) {
            abbruch("too few large cascades or one-cell reveals");
        }
        neuesSpiel(x, spiel.pid(), fenster, Groesse, false, vorbei, [&] { zaehlung.null(); });
        nachklang();
        if (neue < klicks) {
            ++neue;
            zaehlung.ablegen("new_game");
        }
        vorbei = false;
        for (int zug = 0; zug < 3 && !vorbei; ++zug) {
            const Brett vorher = lies(x, fenster, Groesse);
            const Punkt p = zufaelligVerdeckt(vorher, Groesse, zufall);
            zaehlung.null();
            missKlick(x, fenster, p, Links);
            nachklang();
            const Brett nachher = lies(x, fenster, Groesse);
            vorbei = nachher.explodiert || nachher.verdeckt <= Minen;
            const int dazu = nachher.offen - vorher.offen;
            if (!nachher.explodiert && dazu == 1 && einzeln < klicks) {
                ++einzeln;
                zaehlung.ablegen("one_cell_reveal");
            } else if (!nachher.explodiert && dazu >= GrosseKaskade && kaskaden < klicks) {
                ++kaskaden;
                zaehlung.ablegen("large_cascade");
            }
        }
    }
    if (!spiel.laeuft()) {
        abbruch("the game ended during the count");
    }
    schreibeAus();
    return 0;
}
