// Benchmark: painting the board, whole (as after a new game, a scroll or a large cascade) and
// where one cell changed (as after a flag toggle), and the whole release handler of a click, on
// the offscreen platform.
#include "Anwendung.h"
#include "Unit1.h"
#include "game/Aufbau.h"
#include "game/Spielfeld.h"
#include "game/Zug.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace game;

namespace {

// A 24 x 24 game half played: revealed cells with digits, flags, hidden cells.
void halbGespielt(int groesse) {
    Systemzufall quelle;
    quelle.seed(5);
    Breite = groesse;
    Hoehe = groesse;
    AnzahlMinen = minenDichteregel(15, groesse, groesse);
    neuesSpiel(quelle);
    for (int i = 1; i <= groesse; ++i) {
        for (int j = 1; j <= groesse / 2; ++j) {
            TFeld& f = Spielfeld(i, j);
            f.Markiert = f.Mine;
            f.Aufgedeckt = !f.Mine;
        }
    }
    Form1->imFeld->resize((groesse + 1) * Rasterweite, (groesse + 1) * Rasterweite);
}

// What each call of zeichneFeld has to draw: the whole board, or the one cell whose flag is
// toggled before it.
enum Umfang { Ganz = 0, EineZelle = 1 };

// Before each call: a drawing on the surface, which zeichneFeld paints over whole as after a
// new layout, or a flag toggled on a hidden cell of the lower half.
void vorDemZeichnen(Umfang umfang, int groesse) {
    if (umfang == Ganz) {
        Form1->imFeld->canvas().fillRect(0, 0, 1, 1);
    } else {
        TFeld& f = Spielfeld(groesse / 2, groesse * 3 / 4);
        f.Markiert = !f.Markiert;
    }
}

void zeichneImmerWieder(benchmark::State& state) {
    const int groesse = static_cast<int>(state.range(0));
    const auto umfang = static_cast<Umfang>(state.range(1));
    // What the first call draws is not what is measured.
    Form1->zeichneFeld();
    for (auto _ : state) {
        vorDemZeichnen(umfang, groesse);
        Form1->zeichneFeld();
        benchmark::DoNotOptimize(Form1->imFeld->bitmap().constBits());
    }
}

void BM_ZeichneFeld(benchmark::State& state) {
    halbGespielt(static_cast<int>(state.range(0)));
    zeichneImmerWieder(state);
}
BENCHMARK(BM_ZeichneFeld)
    ->ArgsProduct({{10, 18, 24}, {Ganz, EineZelle}})
    ->ArgNames({"size", "one_cell"})
    ->Unit(benchmark::kMicrosecond);

// The same with the window shown, as in play: the control's update() does its work, which a
// hidden window skips.
void BM_ZeichneFeldGezeigt(benchmark::State& state) {
    halbGespielt(static_cast<int>(state.range(0)));
    Form1->show();
    QApplication::processEvents();
    zeichneImmerWieder(state);
    QApplication::processEvents();
    Form1->hide();
}
BENCHMARK(BM_ZeichneFeldGezeigt)
    ->ArgsProduct({{10, 18, 24}, {Ganz, EineZelle}})
    ->ArgNames({"size", "one_cell"})
    ->Unit(benchmark::kMicrosecond);

// A right click on a hidden cell with the window shown, as in play: the release handler (the
// move, the status strip, the repaint of the board), then what the event loop does before the
// next click (the end of the pass and the painting of what changed). Every click sets or takes
// away the same flag.
void BM_Loslassen(benchmark::State& state) {
    const int groesse = static_cast<int>(state.range(0));
    halbGespielt(groesse);
    const int mitte = (groesse / 2) * Rasterweite;
    Spielfeld(groesse / 2, groesse / 2).Aufgedeckt = false;
    Spielfeld(groesse / 2, groesse / 2).Markiert = false;
    SpielLaeuft = true;
    VersatzX = 0;
    VersatzY = 0;
    Form1->show();
    QApplication::processEvents();
    const bool malen = state.range(1) != 0;
    for (auto _ : state) {
        Form1->imFeldMouseDown(Form1->imFeld, ui::MouseButton::Right, Qt::NoModifier, mitte, mitte);
        Form1->imFeldMouseUp(Form1->imFeld, ui::MouseButton::Right, Qt::NoModifier, mitte, mitte);
        if (malen) {
            QApplication::processEvents();
        }
    }
    QApplication::processEvents();
    Form1->hide();
}
BENCHMARK(BM_Loslassen)
    ->ArgsProduct({{10, 18, 24}, {0, 1}})
    ->ArgNames({"size", "paint"})
    ->Unit(benchmark::kMicrosecond);

// The status strip as a click writes it, with the window shown: the four values written as the
// release handler writes them, then the painting of what changed. Unchanged, as after most
// reveals for the mine count; changed, as after a flag for the mine count and its bar.
void BM_Statusleiste(benchmark::State& state) {
    const bool geaendert = state.range(0) != 0;
    Form1->show();
    Form1->PBar1->setMax(100);
    QApplication::processEvents();
    int k = 0;
    for (auto _ : state) {
        const int rest = geaendert ? 50 + k % 2 : 50;
        Form1->laBomben->setCaption(QStringLiteral("Minen: %1").arg(rest));
        Form1->PBar1->setPosition(rest);
        Form1->PBar2->setPosition(12);
        Form1->laGebiet->setCaption(QStringLiteral("Gesäubert: %1%").arg(Form1->PBar2->position()));
        QApplication::processEvents();
        ++k;
    }
    Form1->hide();
}
BENCHMARK(BM_Statusleiste)->ArgName("changed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    richteAnwendungEin();
    erzeugeFenster();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
