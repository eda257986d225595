// The program binary started and its main window read back from the X server: what the fixture
// and the decoding do.
#include "HauptfensterImXServer.h"

#include "Unit1.h"
#include "Unit2.h"

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <utility>

namespace hauptfenster {

// QRect::right() and bottom() name the last column and row inside, so the inclusive loops yield
// exactly width times height pixels: MinenText gives columns 94 to 183 and rows 0 to 15, 1440
// pixels. The rectangle has to lie within the picture, as at() does not check.
Aufnahme Aufnahme::ausschnitt(const QRect& r) const {
    Aufnahme a{r.width(), r.height(), {}};
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            a.pixel.push_back(at(x, y));
        }
    }
    return a;
}

QImage Aufnahme::bild() const {
    QImage b(breite, hoehe, QImage::Format_RGB32);
    for (int y = 0; y < hoehe; ++y) {
        for (int x = 0; x < breite; ++x) {
            // Pixel carries no alpha, while Format_RGB32 expects the top byte to be 0xff.
            b.setPixel(x, y, 0xff000000u | at(x, y));
        }
    }
    return b;
}

std::optional<Aufnahme> Server::aufnahme(quint32 fenster, std::string& fehler) const {
    const QImage bild = xserver::bild(fenster, {}, c_.get());
    if (bild.isNull()) {
        fehler = "cannot read the window's pixels (gone or not viewable)";
        return std::nullopt;
    }
    Aufnahme a{bild.width(), bild.height(), {}};
    a.pixel.reserve(static_cast<std::size_t>(bild.width()) *
                    static_cast<std::size_t>(bild.height()));
    for (int y = 0; y < bild.height(); ++y) {
        const auto* zeile = reinterpret_cast<const QRgb*>(bild.constScanLine(y));
        for (int x = 0; x < bild.width(); ++x) {
            // Dropping the alpha byte makes the values comparable with the rgb() constants and
            // with what gerendert() yields.
            a.pixel.push_back(zeile[x] & 0xffffffu);
        }
    }
    return a;
}

// Works on fixed offsets from Brettursprung, so the picture has to be that of a window at least as
// large as the layout for n. The first unreadable cell ends the reading, with its place and pixel
// in fehler.
std::optional<Brettbild> liesBrett(const Aufnahme& a, int n, std::string& fehler) {
    Brettbild b{n, {}};
    for (int t = 1; t <= n; ++t) {
        for (int s = 1; s <= n; ++s) {
            // Centre of the cell: column 1, row 1 lies at (52, 92). With 22 pixels from centre to
            // centre, the 15 x 15 patches read below never overlap.
            const int x = Brettursprung.x() + s * Raster;
            const int y = Brettursprung.y() + t * Raster;
            const auto falsch = [&](const char* was, Pixel p) {
                char text[160];
                std::snprintf(text, sizeof text, "screen cell (%d, %d): %s, pixel #%06x", s, t, was,
                              p);
                fehler = text;
                return std::nullopt;
            };
            Zellbild z;
            // The ground alone settles revealed or hidden, square or octagon, and exploded. The
            // content is read afterwards and checked against it.
            const Pixel grund = a.at(x - 7, y - 7);
            switch (grund) {
            case OffenQuadrat:
                z.offen = true;
                break;
            case OffenGerade:
            case OffenUngerade:
                z.offen = true;
                z.achteck = true;
                break;
            case ZuQuadrat:
                break;
            case ZuGerade:
            case ZuUngerade:
                z.achteck = true;
                break;
            case Rot:
                z.offen = true;
                z.explodiert = true;
                break;
            default:
                return falsch("no cell colour", grund);
            }
            for (int py = y - 7; py <= y + 7; ++py) {
                for (int px = x - 7; px <= x + 7; ++px) {
                    z.abdruck.push_back(a.at(px, py));
                }
            }
            const Pixel bild = a.at(x - 1, y - 3);
            if (z.offen && !z.explodiert) {
                // The digit is written on the ground, unblended: only these two colours.
                for (int py = y - 7; py <= y + 7; ++py) {
                    // The columns left of x - 3 are not scanned for digits, but they are part of
                    // abdruck and so count when two cells are compared.
                    for (int px = x - 3; px <= x + 7; ++px) {
                        const Pixel p = a.at(px, py);
                        if (p == Ziffernfarbe) {
                            z.ziffer = true;
                        } else if (p != grund) {
                            return falsch("revealed cell with a stray colour", p);
                        }
                    }
                }
            } else if (bild == Schwarz) {
                if (a.at(x - 3, y - 3) != Weiss) {
                    return falsch("black without the mine's highlight", a.at(x - 3, y - 3));
                }
                z.inhalt = Inhalt::Mine;
            } else if (z.explodiert) {
                // This has to come before the test for the flag: the ground of an exploded cell is
                // the same red as the pennant, so a missing mine would otherwise read as a flag.
                return falsch("exploded cell without the mine", bild);
            } else if (bild == Rot) {
                z.inhalt = Inhalt::Flagge;
            } else if (bild == Blassrot) {
                z.inhalt = Inhalt::FalscheFlagge;
            } else if (bild == grund) {
                // A hidden cell without a picture must be one flat colour over all 225 pixels,
                // which catches half-painted cells and leftovers of an earlier picture.
                for (const Pixel p : z.abdruck) {
                    if (p != grund) {
                        return falsch("hidden cell with a stray colour", p);
                    }
                }
            } else {
                return falsch("hidden cell with an unknown picture", bild);
            }
            // Row by row, column by column, the order in which Brettbild::at() computes its index.
            b.zellen.push_back(std::move(z));
        }
    }
    return b;
}

// Neighbour offsets: a square's four orthogonal ones first, an octagon's four diagonal ones after.
constexpr int Nachbarn[8][2] = {{-1, 0},  {0, -1}, {1, 0}, {0, 1},
                                {-1, -1}, {1, -1}, {1, 1}, {-1, 1}};

void HauptfensterImXServer::SetUp() {
    ASSERT_TRUE(server_.bereit()) << "no X server";
    ASSERT_TRUE(zeiger_.bereit()) << "the X server offers no XTest extension";
    ASSERT_GE(server_.bildschirm().width(), 1024);
    // The largest layout is 650 pixels high and stands at y = 40, so it ends at 690.
    ASSERT_GE(server_.bildschirm().height(), 700);

    // The test's own copy of the windows, never shown: it renders the labels and gives the
    // dialog's layout exactly as the program has them.
    if (!Form1) {
        // The forms are globals, so they are made once and serve the later tests in this process
        // too.
        ui::createForm(Form1);
        ui::createForm(Form2, Form1);
    }
    Form2->grab(); // lays out the radio groups, which a never shown form has not done yet
}

// GoogleTest calls this after a fatal failure as well, so no program is left running beside the
// next test.
void HauptfensterImXServer::TearDown() {
    if (programm_.state() != QProcess::NotRunning) {
        programm_.kill();
        programm_.waitForFinished(Geduld);
    }
}

void HauptfensterImXServer::starte() {
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    // A repaint then follows a handler at once instead of after Qt's default pause, so the
    // window settles sooner after every batch.
    umgebung.insert(QStringLiteral("QT_QPA_UPDATE_IDLE_TIME"), QStringLiteral("0"));
    // An inherited platform such as offscreen would keep the windows away from the X server.
    umgebung.remove(QStringLiteral("QT_QPA_PLATFORM"));
    programm_.setProcessEnvironment(umgebung);
    zeiger_.bewege(Parkplatz.x(), Parkplatz.y());
    zeiger_.synchron();
    programm_.setProcessChannelMode(QProcess::ForwardedChannels);
    // The windows are looked up by the id of the process started here, so a wrapper has to run the
    // program within its own process.
    const QString vorsatz = qEnvironmentVariable("OKTAQUAD_AFFE_VORSATZ");
    if (vorsatz.isEmpty()) {
        programm_.start(QStringLiteral(OKTAQUAD_PROGRAMM), {});
    } else {
        programm_.start(vorsatz, {QStringLiteral(OKTAQUAD_PROGRAMM)});
    }
    ASSERT_TRUE(programm_.waitForStarted(Geduld)) << programm_.errorString().toStdString();

    const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(Geduld);
    while (fenster_ == 0 && std::chrono::steady_clock::now() < ende) {
        // Serves as the pause between two looks for the window and at the same time notices an
        // early exit.
        ASSERT_FALSE(programm_.waitForFinished(50)) << "the program ended at start-up";
        for (const quint32 w : server_.fensterVon(programm_.processId())) {
            if (server_.name(w) == QStringLiteral("Oktaquad")) {
                fenster_ = w;
            }
        }
    }
    ASSERT_NE(fenster_, 0u) << "the program showed no window";

    // Moved to the top left, as a player might: there the largest board fits on the screen,
    // and the window must keep that corner from now on.
    server_.verschiebe(fenster_, Ecke);
    // Until the window shows the start-up game: mapped is not yet painted.
    ASSERT_NO_FATAL_FAILURE(warteAuf(
        [&](const Aufnahme& a) {
            std::string fehler;
            // The width is tested first because liesBrett() reads at fixed offsets. An unreadable
            // board only means not painted yet, so its message is dropped, and an empty result of
            // liesMinen() never equals anzahl_.
            return a.breite == lage().fenster.width() && liesBrett(a, breite_, fehler) &&
                   liesMinen(a) == anzahl_;
        },
        "the start-up game on the screen"));
    ASSERT_NO_FATAL_FAILURE(beruhige(letzte_));
}

void HauptfensterImXServer::warteAuf(const std::function<bool(const Aufnahme&)>& bedingung,
                                     const char* was) {
    warteAuf(fenster_, bedingung, was);
}

// The ping goes to the main window even when ziel is a dialog, and paces the loop. Only running
// out of time is softened by erreicht: an unanswered ping or an unreadable window remains a fatal
// failure.
void HauptfensterImXServer::warteAuf(quint32 ziel,
                                     const std::function<bool(const Aufnahme&)>& bedingung,
                                     const char* was, bool* erreicht) {
    zeiger_.synchron();
    const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(Geduld);
    while (std::chrono::steady_clock::now() < ende) {
        ASSERT_TRUE(server_.pinge(fenster_)) << "the program did not answer a ping";
        std::string fehler;
        const std::optional<Aufnahme> jetzt = server_.aufnahme(ziel, fehler);
        ASSERT_TRUE(jetzt) << fehler;
        if (bedingung(*jetzt)) {
            if (erreicht) {
                *erreicht = true;
            }
            return;
        }
    }
    if (erreicht) {
        *erreicht = false;
        return;
    }
    FAIL() << "waited in vain for " << was;
}

// Works both ways: waits for the dialog to appear or, with gezeigt false, to go away.
void HauptfensterImXServer::warteAufDialog(const QString& titel, bool gezeigt) {
    zeiger_.synchron();
    const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(Geduld);
    while ((dialog(titel) != 0) != gezeigt && std::chrono::steady_clock::now() < ende) {
        ASSERT_TRUE(server_.pinge(fenster_)) << "the program did not answer a ping";
    }
    // Looks once more instead of relying on how the loop ended, so a change right at the deadline
    // still counts.
    ASSERT_EQ(dialog(titel) != 0, gezeigt) << titel.toStdString();
}

void HauptfensterImXServer::schranke() {
    zeiger_.synchron();
    ASSERT_TRUE(server_.uebermalt(fenster_)) << "the program did not paint over its exposed corner";
}

// Needs at least two pictures. If they come as A, B, B, the second B is the result. Size is
// compared along with the pixels, and ergebnis is left untouched on failure.
void HauptfensterImXServer::beruhige(Aufnahme& ergebnis) {
    ASSERT_NO_FATAL_FAILURE(schranke());
    std::string fehler;
    std::optional<Aufnahme> vorher = server_.aufnahme(fenster_, fehler);
    ASSERT_TRUE(vorher) << fehler;
    const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(Geduld);
    while (std::chrono::steady_clock::now() < ende) {
        // Without a barrier between them, two pictures could be equal merely because the program
        // had not run in the meantime.
        ASSERT_NO_FATAL_FAILURE(schranke());
        std::optional<Aufnahme> jetzt = server_.aufnahme(fenster_, fehler);
        ASSERT_TRUE(jetzt) << fehler;
        if (*vorher == *jetzt) {
            ergebnis = std::move(*jetzt);
            return;
        }
        vorher = std::move(jetzt);
    }
    FAIL() << "the window kept changing";
}

const Lage& HauptfensterImXServer::lage() const {
    for (const Lage& l : Lagen) {
        if (l.breite == breite_) {
            return l;
        }
    }
    // A breite_ without a layout of its own gets that of the 10 x 10 board.
    return Lagen[0];
}

// The sum of both points is the place on the screen. Nothing is synchronised or awaited here:
// warteAuf(), warteAufDialog() and schranke() do that before they look at the outcome.
void HauptfensterImXServer::klicke(QPoint ecke, QPoint ort) {
    zeiger_.bewege(ecke.x() + ort.x(), ecke.y() + ort.y());
    zeiger_.druecke(1);
    zeiger_.loese(1);
}

Aufnahme HauptfensterImXServer::gerendert(QWidget* w, const QRect& bereich) {
    QImage bild(bereich.size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so whatever the widget leaves unpainted needs a fixed
    // value for comparisons to be repeatable.
    bild.fill(Qt::black);
    w->render(&bild, QPoint(), QRegion(bereich));
    Aufnahme a{bild.width(), bild.height(), {}};
    for (int y = 0; y < bild.height(); ++y) {
        for (int x = 0; x < bild.width(); ++x) {
            a.pixel.push_back(bild.pixel(x, y) & 0xffffffu);
        }
    }
    return a;
}

// Each label is rendered at most once per test and kept in minenTexte_. The same rectangle cuts
// the window's picture and Panel1, which relies on the panel starting at the window's top-left
// corner. A half-painted label matches no N and gives an empty result.
std::optional<int> HauptfensterImXServer::liesMinen(const Aufnahme& a) {
    const Aufnahme gezeigt = a.ausschnitt(MinenText);
    for (int n = 0; n <= anzahl_; ++n) {
        // Inserts an empty picture only if n has none yet, and neu tells whether it must be
        // rendered now.
        auto [it, neu] = minenTexte_.try_emplace(n);
        if (neu) {
            Form1->laBomben->setCaption(QStringLiteral("Minen: %1").arg(n));
            it->second = gerendert(Form1->Panel1, MinenText);
        }
        if (it->second == gezeigt) {
            return n;
        }
    }
    return std::nullopt;
}

// brett is filled as soon as the cells are readable, so the caller has it even if a later check
// fails. In a Befund used for several calls nullen adds up and verloren stays set, while zuEnde is
// written anew.
void HauptfensterImXServer::pruefe(const Aufnahme& a, Brettbild& brett, Befund& befund) {
    ASSERT_FALSE(programm_.waitForFinished(0)) << "the program ended";
    const std::optional<QRect> g = server_.geometrie(fenster_);
    ASSERT_TRUE(g);
    ASSERT_EQ(g->size(), lage().fenster) << "board " << breite_;
    ASSERT_EQ(g->topLeft(), Ecke) << "the window moved";

    std::string fehler;
    std::optional<Brettbild> b = liesBrett(a, breite_, fehler);
    ASSERT_TRUE(b) << fehler;
    brett = std::move(*b);

    int explodiert = 0;
    int minen = 0;
    int flaggen = 0;
    int falsch = 0;
    for (const Zellbild& z : brett.zellen) {
        explodiert += z.explodiert ? 1 : 0;
        minen += z.inhalt == Inhalt::Mine ? 1 : 0;
        flaggen += z.inhalt == Inhalt::Flagge ? 1 : 0;
        falsch += z.inhalt == Inhalt::FalscheFlagge ? 1 : 0;
    }
    ASSERT_LE(explodiert, 1);
    if (explodiert == 0) {
        ASSERT_EQ(minen + falsch, 0) << "end-of-game pictures while no mine exploded";
    } else {
        // After a loss every mine shows, as a mine or under its flag.
        ASSERT_EQ(minen + flaggen, anzahl_);
        befund.verloren = true;
    }
    int fertig = 0;
    for (const Zellbild& z : brett.zellen) {
        fertig += (z.offen || z.geflaggt()) ? 1 : 0;
    }
    // Without a loss, a 10 x 10 board is finished when all 100 cells are revealed or flagged.
    befund.zuEnde = explodiert == 1 || fertig == breite_ * breite_;
    const std::optional<int> rest = liesMinen(a);
    ASSERT_TRUE(rest) << "the status strip shows no \"Minen: N\" with N from 0 to " << anzahl_;
    // Both kinds of flag lower the count. After a loss with 10 mines, 3 flags and 1 crossed-out
    // flag the label reads 6, while the sum above needs 7 open mines beside the 3 flags.
    ASSERT_EQ(*rest, anzahl_ - flaggen - falsch) << "flags on the board: " << flaggen + falsch;

    // A revealed zero has every neighbour revealed or flagged, across the seams too.
    for (int t = 1; t <= breite_; ++t) {
        for (int s = 1; s <= breite_; ++s) {
            const Zellbild& z = brett.at(s, t);
            // An exploded cell counts as revealed and has no digit either, so it must be excluded
            // or it would pass for a zero.
            if (!z.offen || z.explodiert || z.ziffer) {
                continue;
            }
            ++befund.nullen;
            // Squares stop after the four orthogonal entries of Nachbarn, octagons go on to the
            // diagonal ones.
            for (int k = 0; k < (z.achteck ? 8 : 4); ++k) {
                // At the edge umgebrochen() leads to the opposite side: on a 10 x 10 board, column
                // 0 becomes (0 - 1 + 20) % 10 + 1 = 10.
                const Zellbild& nb = brett.umgebrochen(s + Nachbarn[k][0], t + Nachbarn[k][1]);
                ASSERT_TRUE(nb.offen || nb.geflaggt())
                    << "screen cell (" << s + Nachbarn[k][0] << ", " << t + Nachbarn[k][1]
                    << ") stays hidden beside the revealed zero (" << s << ", " << t << ")";
            }
        }
    }
}

// The main window is left out by its id, since its title could begin the same way. 0 means that no
// such dialog is viewable at the moment.
quint32 HauptfensterImXServer::dialog(const QString& titel) {
    for (const quint32 w : server_.fensterVon(programm_.processId())) {
        if (w != fenster_ && server_.name(w).startsWith(titel)) {
            return w;
        }
    }
    return 0;
}

QRect HauptfensterImXServer::brettFlaeche() const {
    // One Raster more than the cells take from centre to centre: for 10 columns 242 pixels, from x
    // = 30 to 271, just short of the right arrow at 272.
    const int seite = (breite_ + 1) * Raster;
    return {Brettursprung, QSize(seite, seite)};
}

} // namespace hauptfenster
