// A monkey in the real X server: thousands of XTest events against the program binary, with its
// window read back from the server and decoded after every batch.
#include "Testausgabe.h"
#include "XServer.h"
#include "Zeiger.h"

#include "Unit1.h"
#include "Unit2.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Pixel = std::uint32_t; // 0xRRGGBB

constexpr Pixel rgb(int r, int g, int b) {
    return (static_cast<Pixel>(r) << 16) | (static_cast<Pixel>(g) << 8) | static_cast<Pixel>(b);
}

// The board's paints: revealed and hidden grounds for squares, octagons in even and in odd
// board columns; the exploded mine; the digits; and the colours that tell the pictures apart.
constexpr Pixel OffenQuadrat = rgb(0, 0, 255);
constexpr Pixel OffenGerade = rgb(80, 80, 255);
constexpr Pixel OffenUngerade = rgb(100, 100, 255);
constexpr Pixel ZuQuadrat = rgb(128, 128, 128);
constexpr Pixel ZuGerade = rgb(160, 160, 160);
constexpr Pixel ZuUngerade = rgb(180, 180, 180);
constexpr Pixel Rot = rgb(255, 0, 0);
constexpr Pixel Blassrot = rgb(255, 129, 129);
constexpr Pixel Schwarz = rgb(0, 0, 0);
constexpr Pixel Weiss = rgb(255, 255, 255);
constexpr Pixel Ziffernfarbe = rgb(200, 200, 200);

// Where the main window's parts lie, in its client coordinates.
constexpr QPoint Brettursprung(30, 70);
constexpr int Raster = 22;
const QRect NeuesSpielKnopf(1, 10, 81, 22);
const QRect InfoKnopf(272, 10, 23, 22);
// "Minen: N" up to where "Gesäubert" begins, above the progress bar.
const QRect MinenText(94, 0, 90, 16);

// The layout of each board size: client size and the arrows' top-left corners (up, down,
// left, right), 30 x 30 pixels each.
struct Lage {
    int breite;
    QSize fenster;
    std::array<QPoint, 4> pfeile;
};
const Lage Lagen[] = {
    {10, {302, 342}, {{{136, 40}, {136, 312}, {0, 176}, {272, 176}}}},
    {18, {478, 518}, {{{224, 40}, {224, 488}, {0, 264}, {448, 264}}}},
    {24, {610, 650}, {{{290, 40}, {290, 620}, {0, 330}, {580, 330}}}},
};
// Mines for [size][density] as the dialog offers them.
constexpr int Minen[3][3] = {{10, 15, 20}, {32, 49, 65}, {58, 86, 115}};

// Up to this long for anything the program has to do, valgrind included.
constexpr int Geduld = 180000;

// A rectangle of a window as the X server holds it.
struct Aufnahme {
    int breite = 0;
    int hoehe = 0;
    std::vector<Pixel> pixel;
    Pixel at(int x, int y) const {
        return pixel[static_cast<std::size_t>(y) * static_cast<std::size_t>(breite) +
                     static_cast<std::size_t>(x)];
    }
    bool operator==(const Aufnahme&) const = default;
    Aufnahme ausschnitt(const QRect& r) const {
        Aufnahme a{r.width(), r.height(), {}};
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                a.pixel.push_back(at(x, y));
            }
        }
        return a;
    }
    QImage bild() const {
        QImage b(breite, hoehe, QImage::Format_RGB32);
        for (int y = 0; y < hoehe; ++y) {
            for (int x = 0; x < breite; ++x) {
                b.setPixel(x, y, 0xff000000u | at(x, y));
            }
        }
        return b;
    }
};

// The monkey's view of the X server, on a connection it keeps: the screen, the program's windows
// and their pixels, marks painted behind the program's back and pings through its event loop.
class Server {
  public:
    bool bereit() const { return c_ != nullptr; }
    QSize bildschirm() const { return xserver::bildschirm(c_.get()); }

    // The viewable top-level windows of a process.
    std::vector<quint32> fensterVon(qint64 prozess) const {
        return xserver::fensterVon(prozess, c_.get());
    }
    QString name(quint32 fenster) const { return xserver::text(fenster, "_NET_WM_NAME", c_.get()); }
    // Place and size; without a window manager the place is the root's.
    std::optional<QRect> geometrie(quint32 fenster) const {
        const QRect r = xserver::innen(fenster, c_.get());
        return r.isEmpty() ? std::nullopt : std::optional<QRect>(r);
    }
    void verschiebe(quint32 fenster, QPoint ort) const {
        xserver::verschiebe(fenster, ort, c_.get());
    }

    // The whole window's pixels; fails unless it is viewable.
    std::optional<Aufnahme> aufnahme(quint32 fenster, std::string& fehler) const {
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
                a.pixel.push_back(zeile[x] & 0xffffffu);
            }
        }
        return a;
    }

    // True once the program has painted over a mark in its exposed corner (xserver::uebermalt).
    bool uebermalt(quint32 fenster) const { return xserver::uebermalt(fenster, Geduld, c_.get()); }
    // True once the program has answered a ping from its event loop.
    bool pinge(quint32 fenster) const { return xserver::pinge(fenster, Geduld, c_.get()); }

  private:
    xserver::Verbindung c_ = xserver::verbinde();
};

enum class Inhalt { Keiner, Flagge, FalscheFlagge, Mine };

// One cell as the window shows it.
struct Zellbild {
    bool achteck = false;
    bool offen = false;
    bool explodiert = false;
    bool ziffer = false;
    Inhalt inhalt = Inhalt::Keiner;
    // The pixels within 7 of the centre both ways: no other cell paints there, so they move
    // with the cell when the board scrolls.
    std::vector<Pixel> abdruck;
    bool operator==(const Zellbild&) const = default;
    bool geflaggt() const { return inhalt == Inhalt::Flagge || inhalt == Inhalt::FalscheFlagge; }
};

// The board's cells by screen column and row, 1 .. n each way.
struct Brettbild {
    int n = 0;
    std::vector<Zellbild> zellen;
    Zellbild& at(int s, int t) { return zellen[static_cast<std::size_t>((t - 1) * n + (s - 1))]; }
    const Zellbild& at(int s, int t) const {
        return zellen[static_cast<std::size_t>((t - 1) * n + (s - 1))];
    }
    // Screen column and row brought into 1 .. n: the board wraps round.
    const Zellbild& umgebrochen(int s, int t) const {
        return at((s - 1 + 2 * n) % n + 1, (t - 1 + 2 * n) % n + 1);
    }
};

// Reads every cell from the window's pixels. The pictures are told apart by one pixel each:
// at (x - 1, y - 3) the flag's pennant is red, the crossed-out flag's pale red and the mine
// black, with the mine's white highlight at (x - 3, y - 3); at (x - 7, y - 7) no picture or
// digit ever paints, so it shows the ground.
std::optional<Brettbild> liesBrett(const Aufnahme& a, int n, std::string& fehler) {
    Brettbild b{n, {}};
    for (int t = 1; t <= n; ++t) {
        for (int s = 1; s <= n; ++s) {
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
                return falsch("exploded cell without the mine", bild);
            } else if (bild == Rot) {
                z.inhalt = Inhalt::Flagge;
            } else if (bild == Blassrot) {
                z.inhalt = Inhalt::FalscheFlagge;
            } else if (bild == grund) {
                for (const Pixel p : z.abdruck) {
                    if (p != grund) {
                        return falsch("hidden cell with a stray colour", p);
                    }
                }
            } else {
                return falsch("hidden cell with an unknown picture", bild);
            }
            b.zellen.push_back(std::move(z));
        }
    }
    return b;
}

// Neighbour offsets: a square's four orthogonal ones first, an octagon's four diagonal ones after.
constexpr int Nachbarn[8][2] = {{-1, 0},  {0, -1}, {1, 0}, {0, 1},
                                {-1, -1}, {1, -1}, {1, 1}, {-1, 1}};

int zahlAusUmgebung(const char* name, int vorgabe) {
    const QByteArray wert = qgetenv(name);
    bool ok = false;
    const int n = wert.toInt(&ok);
    return ok ? n : vorgabe;
}

class XAffe : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server_.bereit()) << "no X server";
        ASSERT_TRUE(zeiger_.bereit()) << "the X server offers no XTest extension";
        ASSERT_GE(server_.bildschirm().width(), 1024);
        ASSERT_GE(server_.bildschirm().height(), 700);

        // The test's own copy of the windows, never shown: it renders the labels and gives the
        // dialog's layout exactly as the program has them.
        if (!Form1) {
            ui::createForm(Form1);
            ui::createForm(Form2, Form1);
        }
        Form2->grab(); // lays out the radio groups, which a never shown form has not done yet
        okRuhig_ = gerendert(Form2, Form2->SpeedButton1->geometry());
        abbrechenRuhig_ = gerendert(Form2, Form2->SpeedButton2->geometry());
    }

    void TearDown() override {
        if (programm_.state() != QProcess::NotRunning) {
            programm_.kill();
            programm_.waitForFinished(Geduld);
        }
    }

    // Starts the program, through a wrapper such as valgrind if one is named.
    void starte() {
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        // A repaint then follows a handler at once instead of after Qt's default pause, so the
        // window settles sooner after every batch.
        umgebung.insert(QStringLiteral("QT_QPA_UPDATE_IDLE_TIME"), QStringLiteral("0"));
        umgebung.remove(QStringLiteral("QT_QPA_PLATFORM"));
        programm_.setProcessEnvironment(umgebung);
        zeiger_.bewege(Parkplatz.x(), Parkplatz.y());
        zeiger_.synchron();
        programm_.setProcessChannelMode(QProcess::ForwardedChannels);
        const QString vorsatz = qEnvironmentVariable("OKTAQUAD_AFFE_VORSATZ");
        if (vorsatz.isEmpty()) {
            programm_.start(QStringLiteral(OKTAQUAD_PROGRAMM), {});
        } else {
            programm_.start(vorsatz, {QStringLiteral(OKTAQUAD_PROGRAMM)});
        }
        ASSERT_TRUE(programm_.waitForStarted(Geduld)) << programm_.errorString().toStdString();

        const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(Geduld);
        while (fenster_ == 0 && std::chrono::steady_clock::now() < ende) {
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
                return a.breite == lage().fenster.width() && liesBrett(a, breite_, fehler) &&
                       liesMinen(a) == anzahl_;
            },
            "the start-up game on the screen"));
        ASSERT_NO_FATAL_FAILURE(beruhige(letzte_));
    }

    // Waits until bedingung holds for a fresh picture of the window, pinging the program in
    // between so that waiting costs no fixed time.
    void warteAuf(const std::function<bool(const Aufnahme&)>& bedingung, const char* was) {
        warteAuf(fenster_, bedingung, was);
    }

    // Until the picture of window `ziel` meets `bedingung`. A window just mapped can read back
    // unpainted for a while, and as steady as a painted one. With `erreicht`, running out of time
    // is no failure: the caller then tells what the window shows instead.
    void warteAuf(quint32 ziel, const std::function<bool(const Aufnahme&)>& bedingung,
                  const char* was, bool* erreicht = nullptr) {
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

    void warteAufDialog(const QString& titel, bool gezeigt) {
        zeiger_.synchron();
        const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(Geduld);
        while ((dialog(titel) != 0) != gezeigt && std::chrono::steady_clock::now() < ende) {
            ASSERT_TRUE(server_.pinge(fenster_)) << "the program did not answer a ping";
        }
        ASSERT_EQ(dialog(titel) != 0, gezeigt) << titel.toStdString();
    }

    // Returns once the program has handled every input event sent before and painted what it
    // changed. Without a window manager to freeze the pointer, the X server delivers XTest input
    // while it executes the request, so after the sync the input stands in the program's event
    // stream ahead of anything sent to the program later, and a client's events arrive in order.
    // Pings do not show more than that the input has been read: Qt answers a ping as it reads it,
    // but queues input and window events and hands them to the widgets only once the read pass
    // is done, and while a slow pass (under valgrind) is still reading it answers ping after ping.
    // An expose report goes through that queue behind the input, and the program paints the
    // exposed corner, with whatever else is due, only after the input has reached the widgets.
    void schranke() {
        zeiger_.synchron();
        ASSERT_TRUE(server_.uebermalt(fenster_))
            << "the program did not paint over its exposed corner";
    }

    // Waits until the program has handled all input and its window no longer changes. What the
    // input leads to is not known here, and the barrier does not cover what follows from the
    // server's answers to the program, such as the paint after a resize: the picture that stays
    // the same across a further barrier is taken as the outcome.
    void beruhige(Aufnahme& ergebnis) {
        ASSERT_NO_FATAL_FAILURE(schranke());
        std::string fehler;
        std::optional<Aufnahme> vorher = server_.aufnahme(fenster_, fehler);
        ASSERT_TRUE(vorher) << fehler;
        const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(Geduld);
        while (std::chrono::steady_clock::now() < ende) {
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

    const Lage& lage() const {
        for (const Lage& l : Lagen) {
            if (l.breite == breite_) {
                return l;
            }
        }
        return Lagen[0];
    }

    QPoint global(QPoint imFenster) const { return imFenster + Ecke; }

    // A click of the left button at a point of a window whose top-left corner is at `ecke`.
    void klicke(QPoint ecke, QPoint ort) {
        zeiger_.bewege(ecke.x() + ort.x(), ecke.y() + ort.y());
        zeiger_.druecke(1);
        zeiger_.loese(1);
    }

    // A widget of the test's own windows rendered as the program's windows show it.
    static Aufnahme gerendert(QWidget* w, const QRect& bereich) {
        QImage bild(bereich.size(), QImage::Format_RGB32);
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

    // "Minen: N" read back by comparing with the same label rendered here, for every N the
    // game can show.
    std::optional<int> liesMinen(const Aufnahme& a) {
        const Aufnahme gezeigt = a.ausschnitt(MinenText);
        for (int n = 0; n <= anzahl_; ++n) {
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

    // Everything that must hold whatever happened: alive, sized and placed as the layout says,
    // every cell readable, the mine count equal to the flags, the cascade complete.
    void pruefe(const Aufnahme& a, Brettbild& brett) {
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
            ++verlorenGesehen_;
        }
        // A lost or won game puts its outcome on the new game button until a click clears it.
        int fertig = 0;
        for (const Zellbild& z : brett.zellen) {
            fertig += (z.offen || z.geflaggt()) ? 1 : 0;
        }
        if ((explodiert == 1 || fertig == breite_ * breite_) && !ausgangGeloescht_) {
            ausgangGezeigt_ = true;
        }
        const std::optional<int> rest = liesMinen(a);
        ASSERT_TRUE(rest) << "the status strip shows no \"Minen: N\" with N from 0 to " << anzahl_;
        ASSERT_EQ(*rest, anzahl_ - flaggen - falsch) << "flags on the board: " << flaggen + falsch;

        // A revealed zero has every neighbour revealed or flagged, across the seams too.
        for (int t = 1; t <= breite_; ++t) {
            for (int s = 1; s <= breite_; ++s) {
                const Zellbild& z = brett.at(s, t);
                if (!z.offen || z.explodiert || z.ziffer) {
                    continue;
                }
                ++nullenGeprueft_;
                for (int k = 0; k < (z.achteck ? 8 : 4); ++k) {
                    const Zellbild& nb = brett.umgebrochen(s + Nachbarn[k][0], t + Nachbarn[k][1]);
                    ASSERT_TRUE(nb.offen || nb.geflaggt())
                        << "screen cell (" << s + Nachbarn[k][0] << ", " << t + Nachbarn[k][1]
                        << ") stays hidden beside the revealed zero (" << s << ", " << t << ")";
                }
            }
        }
    }

    // A random point: mostly near a cell centre of the board or just beyond it, else anywhere in
    // the window or anywhere on the screen. Never on the two buttons that open the dialogs,
    // which have steps of their own.
    QPoint ort() {
        for (;;) {
            QPoint p;
            const unsigned art = static_cast<unsigned>(zufall_() % 100);
            if (art < 60) {
                const int s = static_cast<int>(zufall_() % static_cast<unsigned>(breite_ + 2));
                const int t = static_cast<int>(zufall_() % static_cast<unsigned>(breite_ + 2));
                p = global(Brettursprung + QPoint(s * Raster + wackel(), t * Raster + wackel()));
            } else if (art < 75) {
                p = global(QPoint(bis(lage().fenster.width()), bis(lage().fenster.height())));
            } else {
                p = QPoint(bis(server_.bildschirm().width()), bis(server_.bildschirm().height()));
            }
            const QPoint imFenster = p - Ecke;
            if (!NeuesSpielKnopf.adjusted(-2, -2, 2, 2).contains(imFenster) &&
                !InfoKnopf.adjusted(-2, -2, 2, 2).contains(imFenster)) {
                return p;
            }
        }
    }

    int wackel() { return static_cast<int>(zufall_() % 23) - 11; }

    // A random whole number from 0 to n - 1, for a positive n.
    int bis(int n) { return static_cast<int>(zufall_() % static_cast<std::uint64_t>(n)); }

    bool& gedrueckt(int knopf) { return gedrueckt_[static_cast<std::size_t>(knopf)]; }

    // Presses, releases and single, double and triple clicks of all three buttons.
    void zeigerRunde() {
        const int aktionen = 5 + static_cast<int>(zufall_() % 26);
        for (int k = 0; k < aktionen; ++k) {
            const QPoint p = ort();
            zeiger_.bewege(p.x(), p.y());
            ++ereignisse_;
            const int knopf = 1 + static_cast<int>(zufall_() % 3);
            const bool gehalten = gedrueckt(knopf);
            const unsigned art = static_cast<unsigned>(zufall_() % 100);
            if (art < 25 && !gehalten) {
                zeiger_.druecke(knopf);
                gedrueckt(knopf) = true;
                ++ereignisse_;
            } else if (art < 50 && gehalten) {
                zeiger_.loese(knopf);
                gedrueckt(knopf) = false;
                ++ereignisse_;
            } else {
                if (gehalten) {
                    zeiger_.loese(knopf);
                    gedrueckt(knopf) = false;
                    ++ereignisse_;
                }
                const int mal = art < 80 ? 1 : art < 92 ? 2 : 3;
                for (int m = 0; m < mal; ++m) {
                    zeiger_.druecke(knopf);
                    zeiger_.loese(knopf);
                    ereignisse_ += 2;
                }
                mehrfach_ += mal > 1 ? 1 : 0;
            }
        }
        // Every button up again, wherever the pointer is now.
        for (int knopf = 1; knopf <= 3; ++knopf) {
            if (gedrueckt(knopf)) {
                const QPoint p = ort();
                zeiger_.bewege(p.x(), p.y());
                zeiger_.loese(knopf);
                gedrueckt(knopf) = false;
                ereignisse_ += 2;
            }
        }
    }

    // One to three clicks on one arrow; the board's cells move round with it, digits and
    // pictures included.
    void pfeilRunde() {
        const Brettbild vorher = brett_;
        const int pfeil = static_cast<int>(zufall_() % 4);
        const int mal = 1 + static_cast<int>(zufall_() % 3);
        for (int m = 0; m < mal; ++m) {
            klicke(Ecke, lage().pfeile[static_cast<std::size_t>(pfeil)] + QPoint(15, 15));
            ereignisse_ += 3;
        }
        // Up moves every row down, down moves it up, left moves every column right, right left.
        constexpr int schiebe[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
        const auto verschoben = [&](const Brettbild& jetzt, int k) {
            for (int t = 1; t <= breite_; ++t) {
                for (int s = 1; s <= breite_; ++s) {
                    if (!(jetzt.umgebrochen(s + schiebe[pfeil][0] * k, t + schiebe[pfeil][1] * k) ==
                          vorher.at(s, t))) {
                        return false;
                    }
                }
            }
            return true;
        };
        // Where the board goes is known: waited for, so that a repaint slower than the barrier
        // is not taken for a wrong move. Not reaching it is told below.
        ASSERT_NO_FATAL_FAILURE(schranke());
        bool erreicht = false;
        ASSERT_NO_FATAL_FAILURE(warteAuf(
            fenster_,
            [&](const Aufnahme& a) {
                std::string fehler;
                const std::optional<Brettbild> b = liesBrett(a, breite_, fehler);
                return b && verschoben(*b, mal);
            },
            "the board moved", &erreicht));
        ASSERT_NO_FATAL_FAILURE(beruhige(letzte_));
        ASSERT_NO_FATAL_FAILURE(pruefe(letzte_, brett_));
        if (!verschoben(brett_, mal)) {
            int k = 0;
            while (k < breite_ && !verschoben(brett_, k)) {
                ++k;
            }
            FAIL() << mal << " clicks on arrow " << pfeil << " moved the board by "
                   << (k < breite_ ? std::to_string(k) : std::string("no whole")) << " steps";
        }
        ++pfeilRunden_;
    }

    // A dialog of the program, once it is shown. Told apart by the start of its title: what
    // else a title may carry is checked elsewhere.
    quint32 dialog(const QString& titel) {
        for (const quint32 w : server_.fensterVon(programm_.processId())) {
            if (w != fenster_ && server_.name(w).startsWith(titel)) {
                return w;
            }
        }
        return 0;
    }

    // The new game button, the dialog with random choices, closed by OK, by Abbrechen or by the
    // window system's close request.
    void neuesSpielRunde() {
        const Aufnahme vorher = letzte_;
        klicke(Ecke, NeuesSpielKnopf.center());
        if (ausgangGezeigt_) {
            // A finished game's outcome is on the button: this click only clears it.
            ASSERT_NO_FATAL_FAILURE(beruhige(letzte_));
            ASSERT_EQ(dialog(QStringLiteral("Neues Spiel")), 0u)
                << "the first click after the end of a game showed the dialog";
            ASSERT_EQ(letzte_.ausschnitt(brettFlaeche()), vorher.ausschnitt(brettFlaeche()));
            ausgangGezeigt_ = false;
            ausgangGeloescht_ = true;
            ++ausgaengeGeloescht_;
            klicke(Ecke, NeuesSpielKnopf.center());
        }
        ASSERT_NO_FATAL_FAILURE(warteAufDialog(QStringLiteral("Neues Spiel"), true));
        const quint32 d = dialog(QStringLiteral("Neues Spiel"));
        const std::optional<QRect> g = server_.geometrie(d);
        ASSERT_TRUE(g);
        ASSERT_EQ(g->size(), QSize(224, 127));

        std::array<int, 2> wahl = auswahl_;
        ui::RadioGroup* gruppen[] = {Form2->rgGroesse, Form2->rgBomben};
        for (std::size_t k = 0; k < 2; ++k) {
            if (zufall_() % 3 != 0) {
                wahl[k] = static_cast<int>(zufall_() % 3);
                QRadioButton* knopf = gruppen[k]->button(wahl[k]);
                QStyleOptionButton option;
                option.initFrom(knopf);
                option.text = knopf->text();
                const QRect treffer =
                    knopf->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, knopf);
                klicke(g->topLeft(), knopf->mapTo(Form2, treffer.center()));
                ereignisse_ += 3;
            }
        }

        const unsigned ausgang = zufall_() % 4;
        if (ausgang < 2) {
            klicke(g->topLeft(), Form2->SpeedButton1->geometry().center());
        } else if (ausgang == 2) {
            klicke(g->topLeft(), Form2->SpeedButton2->geometry().center());
        } else {
            // The request comes on another way than the input. Once the input has reached the
            // server, the program takes the request behind it from one queue: the choices are in.
            zeiger_.synchron();
            QString grund;
            ASSERT_TRUE(xserver::bitteSchliessen(d, grund)) << grund.toStdString();
        }
        ASSERT_NO_FATAL_FAILURE(warteAufDialog(QStringLiteral("Neues Spiel"), false));
        // Kept when cancelled too: the dialog is created once.
        auswahl_ = wahl;
        // A fresh game, unscrolled: all hidden, squares where column and row have the same
        // parity, octagons shaded by their column.
        const auto verdeckt = [](int s, int t) {
            return s % 2 == t % 2 ? ZuQuadrat : s % 2 == 1 ? ZuUngerade : ZuGerade;
        };
        if (ausgang < 2) {
            breite_ = Lagen[wahl[0]].breite;
            anzahl_ = Minen[wahl[0]][wahl[1]];
            // The new game is known: waited for, as the window may grow first and paint after.
            // Not reaching it is told below.
            bool erreicht = false;
            ASSERT_NO_FATAL_FAILURE(warteAuf(
                fenster_,
                [&](const Aufnahme& a) {
                    if (a.breite != lage().fenster.width() || a.hoehe != lage().fenster.height() ||
                        liesMinen(a) != anzahl_) {
                        return false;
                    }
                    for (int t = 1; t <= breite_; ++t) {
                        for (int s = 1; s <= breite_; ++s) {
                            const int x = Brettursprung.x() + s * Raster;
                            const int y = Brettursprung.y() + t * Raster;
                            const Aufnahme mitte = a.ausschnitt(QRect(x - 7, y - 7, 15, 15));
                            for (const Pixel p : mitte.pixel) {
                                if (p != verdeckt(s, t)) {
                                    return false;
                                }
                            }
                        }
                    }
                    return true;
                },
                "the new game", &erreicht));
        }
        ASSERT_NO_FATAL_FAILURE(beruhige(letzte_));

        if (ausgang < 2) {
            ++neueSpiele_;
            ausgangGeloescht_ = false;
            ASSERT_NO_FATAL_FAILURE(pruefe(letzte_, brett_));
            for (int t = 1; t <= breite_; ++t) {
                for (int s = 1; s <= breite_; ++s) {
                    ASSERT_EQ(brett_.at(s, t).abdruck,
                              std::vector<Pixel>(brett_.at(s, t).abdruck.size(), verdeckt(s, t)))
                        << "screen cell (" << s << ", " << t << ") of the new game";
                }
            }
        } else {
            ++abgebrochen_;
            ASSERT_EQ(letzte_.ausschnitt(brettFlaeche()), vorher.ausschnitt(brettFlaeche()))
                << "a cancelled dialog changed the board";
            ASSERT_EQ(letzte_.ausschnitt(MinenText), vorher.ausschnitt(MinenText));
        }
    }

    // The info dialog opened, perhaps clicked into, and closed by the window system's request.
    void infoRunde() {
        const Aufnahme vorher = letzte_;
        klicke(Ecke, InfoKnopf.center());
        ASSERT_NO_FATAL_FAILURE(warteAufDialog(QStringLiteral("Info"), true));
        const quint32 d = dialog(QStringLiteral("Info"));
        const std::optional<QRect> g = server_.geometrie(d);
        ASSERT_TRUE(g);
        ASSERT_EQ(g->size(), QSize(280, 178));
        if (zufall_() % 2 == 0) {
            klicke(g->topLeft(), QPoint(140, 60)); // into the rules text
            ereignisse_ += 3;
        }
        // The click must reach the server before the request, which goes another way; the
        // program then takes both in this order. Else the click lands on the board behind.
        zeiger_.synchron();
        QString fehler;
        ASSERT_TRUE(xserver::bitteSchliessen(d, fehler)) << fehler.toStdString();
        ASSERT_NO_FATAL_FAILURE(warteAufDialog(QStringLiteral("Info"), false));
        ASSERT_NO_FATAL_FAILURE(beruhige(letzte_));
        ASSERT_EQ(letzte_.ausschnitt(brettFlaeche()), vorher.ausschnitt(brettFlaeche()));
        ASSERT_EQ(letzte_.ausschnitt(MinenText), vorher.ausschnitt(MinenText));
        ++infos_;
    }

    QRect brettFlaeche() const {
        const int seite = (breite_ + 1) * Raster;
        return {Brettursprung, QSize(seite, seite)};
    }

    static constexpr QPoint Ecke{40, 40};
    // Off every window of the program, whatever the board size.
    static constexpr QPoint Parkplatz{1000, 740};

    Server server_;
    xserver::Zeiger zeiger_;
    QProcess programm_;
    quint32 fenster_ = 0;
    std::mt19937_64 zufall_;
    std::array<bool, 4> gedrueckt_{};
    std::array<int, 2> auswahl_{0, 0}; // the dialog's selections as it shows them
    int breite_ = 10;
    int anzahl_ = 10;
    Aufnahme letzte_;
    Aufnahme okRuhig_;        // the dialog's OK button likewise
    Aufnahme abbrechenRuhig_; // and its Abbrechen button
    bool ausgangGezeigt_ = false;
    bool ausgangGeloescht_ = false; // since the last new game
    Brettbild brett_;
    std::map<int, Aufnahme> minenTexte_;

    long ereignisse_ = 0;
    int mehrfach_ = 0;
    int neueSpiele_ = 0;
    int abgebrochen_ = 0;
    int ausgaengeGeloescht_ = 0;
    int infos_ = 0;
    int pfeilRunden_ = 0;
    int verlorenGesehen_ = 0;
    long nullenGeprueft_ = 0;
    std::string verlauf_; // the last rounds' kinds, for a failure message
};

TEST_F(XAffe, ZufaelligeEingabenImXServerBrechenNichts) {
    const int runden = zahlAusUmgebung("OKTAQUAD_AFFE_RUNDEN", 250);
    const auto saat = static_cast<std::uint64_t>(zahlAusUmgebung("OKTAQUAD_AFFE_SAAT", 20261214));
    std::cout << "monkey seed " << saat << " (OKTAQUAD_AFFE_SAAT replays it), " << runden
              << " rounds\n";
    RecordProperty("saat", std::to_string(saat));
    zufall_.seed(saat);

    ASSERT_NO_FATAL_FAILURE(starte());
    ASSERT_NO_FATAL_FAILURE(pruefe(letzte_, brett_));
    const auto bericht = [&](int runde) {
        const QString datei = QDir::current().absoluteFilePath(QStringLiteral("xaffe-fehler.png"));
        letzte_.bild().save(datei);
        std::string fenster;
        for (const quint32 w : server_.fensterVon(programm_.processId())) {
            fenster += " \"" + server_.name(w).toStdString() + "\"";
        }
        return "in round " + std::to_string(runde) + " (before it:" + verlauf_ +
               "; windows shown:" + fenster + ") of seed " + std::to_string(saat) +
               "; last window picture: " + datei.toStdString();
    };

    // The mines are the program's own random choice, so a short run can end without a board that
    // shows what the checks below need: it goes on until it has, for up to four times as long.
    const auto genugGesehen = [&] {
        return neueSpiele_ > 0 && infos_ > 0 && verlorenGesehen_ > 0 && nullenGeprueft_ > 0;
    };
    int runde = 0;
    for (; runde < runden || (!genugGesehen() && runde < 4 * runden); ++runde) {
        // The first rounds take every kind once, so that even a short run meets each.
        constexpr unsigned anfang[] = {0, 90, 99, 80, 0, 90};
        const unsigned zufaellig = static_cast<unsigned>(zufall_() % 100);
        const unsigned art = runde < static_cast<int>(std::size(anfang))
                                 ? anfang[static_cast<std::size_t>(runde)]
                                 : zufaellig;
        verlauf_ = verlauf_.substr(verlauf_.size() > 12 ? verlauf_.size() - 12 : 0) + " " +
                   (art < 72   ? "P"
                    : art < 85 ? "A"
                    : art < 95 ? "N"
                               : "I");
        if (art < 72) {
            zeigerRunde();
            beruhige(letzte_);
            if (!HasFatalFailure()) {
                pruefe(letzte_, brett_);
            }
        } else if (art < 85) {
            pfeilRunde();
        } else if (art < 95) {
            neuesSpielRunde();
        } else {
            infoRunde();
        }
        if (HasFatalFailure()) {
            FAIL() << bericht(runde);
        }
    }

    std::cout << runde << " rounds, " << ereignisse_ << " X events, " << mehrfach_
              << " multiple clicks, " << neueSpiele_ << " new games, " << abgebrochen_
              << " cancelled dialogs, " << ausgaengeGeloescht_ << " outcomes cleared, " << infos_
              << " info dialogs, " << pfeilRunden_ << " arrow rounds, " << verlorenGesehen_
              << " checks of a lost board, " << nullenGeprueft_ << " revealed zeros checked\n";
    // Otherwise the run would have checked little.
    EXPECT_GT(neueSpiele_, 0);
    EXPECT_GT(infos_, 0);
    EXPECT_GT(verlorenGesehen_, 0);
    EXPECT_GT(nullenGeprueft_, 0);

    // The window system's close request ends the program.
    QString fehler;
    ASSERT_TRUE(xserver::bitteSchliessen(fenster_, fehler)) << fehler.toStdString();
    ASSERT_TRUE(programm_.waitForFinished(Geduld)) << "still running after the close request";
    EXPECT_EQ(programm_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programm_.exitCode(), 0);
}

// A flat button that closed its dialog shows no frame when the dialog comes back with the pointer
// elsewhere. The player points at the button, clicks and moves on at once: whether the program
// sees the pointer leave before or after the dialog is gone depends on timing, so the round is
// repeated until a stale frame would all but surely have shown.
TEST_F(XAffe, DialogKnopfOhneZeigerZeigtKeinenRahmenWennErneutGezeigt) {
    ASSERT_NO_FATAL_FAILURE(starte());
    const QRect abbrechen = Form2->SpeedButton2->geometry();
    const QRect ok = Form2->SpeedButton1->geometry();
    const auto ohneRahmen = [&](const Aufnahme& a) {
        return a.ausschnitt(abbrechen) == abbrechenRuhig_ && a.ausschnitt(ok) == okRuhig_;
    };
    // Shows the dialog with the pointer moved off every window. A stale frame stays until the
    // pointer crosses the button, so waiting for both buttons without one cannot hide it.
    const auto zeigeDialog = [&](quint32& d, QRect& g, const char* was) {
        klicke(Ecke, NeuesSpielKnopf.center());
        zeiger_.bewege(Parkplatz.x(), Parkplatz.y());
        ASSERT_NO_FATAL_FAILURE(warteAufDialog(QStringLiteral("Neues Spiel"), true));
        d = dialog(QStringLiteral("Neues Spiel"));
        const std::optional<QRect> geometrie = server_.geometrie(d);
        ASSERT_TRUE(geometrie);
        g = *geometrie;
        ASSERT_FALSE(g.contains(Parkplatz));
        ASSERT_NO_FATAL_FAILURE(warteAuf(d, ohneRahmen, was));
    };

    quint32 d = 0;
    QRect g;
    ASSERT_NO_FATAL_FAILURE(zeigeDialog(d, g, "both buttons without a frame on first showing"));

    for (int runde = 0; runde < 150; ++runde) {
        for (const QRect& knopf : {abbrechen, ok}) {
            const bool istAbbrechen = knopf == abbrechen;
            SCOPED_TRACE("round " + std::to_string(runde) + ", closed by " +
                         (istAbbrechen ? "Abbrechen" : "OK"));
            const Aufnahme& ruhig = istAbbrechen ? abbrechenRuhig_ : okRuhig_;
            // The button is closed while it shows its frame, as when a player clicks it.
            zeiger_.bewege(g.left() + knopf.center().x(), g.top() + knopf.center().y());
            ASSERT_NO_FATAL_FAILURE(warteAuf(
                d, [&](const Aufnahme& a) { return a.ausschnitt(knopf) != ruhig; },
                "the frame under the pointer"));
            klicke(g.topLeft(), knopf.center());
            zeiger_.bewege(Parkplatz.x(), Parkplatz.y());
            ASSERT_NO_FATAL_FAILURE(warteAufDialog(QStringLiteral("Neues Spiel"), false));
            Aufnahme brett;
            ASSERT_NO_FATAL_FAILURE(beruhige(brett));

            ASSERT_NO_FATAL_FAILURE(
                zeigeDialog(d, g, "both buttons without a frame when shown again"));
        }
    }
    klicke(g.topLeft(), abbrechen.center());
    ASSERT_NO_FATAL_FAILURE(warteAufDialog(QStringLiteral("Neues Spiel"), false));
}
// A flag set and taken away again shows exactly its picture on the cell and then the cell as it
// was: the program sends the screen only what changed, and that must be all that changed.
// A dialog moved over the board and away, or closed over it, leaves the board whole: what the
// window system asks to paint again comes in full from the board's bitmap.
TEST_F(XAffe, FlaggeUndDialogUeberDemBrettZeigenDieRichtigenPixel) {
    ASSERT_NO_FATAL_FAILURE(starte());
    ASSERT_NO_FATAL_FAILURE(pruefe(letzte_, brett_));
    // Below the status strip: the board and the arrows, which neither a flag nor the dialog
    // may change.
    const QRect unten(0, 40, lage().fenster.width(), lage().fenster.height() - 40);
    const Aufnahme anfang = letzte_;
    const QPoint zelle = Brettursprung + QPoint(5 * Raster, 5 * Raster);
    ASSERT_EQ(brett_.at(5, 5).inhalt, Inhalt::Keiner);

    Aufnahme mitFlagge = anfang;
    const QImage flagge = Form1->ImageList1.at(0).convertToFormat(QImage::Format_ARGB32);
    for (int r = 0; r < flagge.height(); ++r) {
        for (int c = 0; c < flagge.width(); ++c) {
            const QRgb p = flagge.pixel(c, r);
            if (qAlpha(p) != 0) {
                const QPoint o = zelle + QPoint(c - 8, r - 7);
                mitFlagge.pixel[static_cast<std::size_t>(o.y() * mitFlagge.breite + o.x())] =
                    p & 0xffffffu;
            }
        }
    }
    ASSERT_NE(mitFlagge, anfang);
    for (const bool gesetzt : {true, false}) {
        SCOPED_TRACE(gesetzt ? "flag set" : "flag taken away");
        zeiger_.bewege(global(zelle).x(), global(zelle).y());
        zeiger_.druecke(3);
        zeiger_.loese(3);
        ASSERT_NO_FATAL_FAILURE(beruhige(letzte_));
        EXPECT_EQ(letzte_.ausschnitt(unten), (gesetzt ? mitFlagge : anfang).ausschnitt(unten));
        EXPECT_EQ(liesMinen(letzte_), gesetzt ? anzahl_ - 1 : anzahl_);
    }

    const Aufnahme vorher = letzte_;
    const QPoint ueberDemBrett = global(Brettursprung + QPoint(30, 40));
    for (const bool schliessen : {false, true}) {
        SCOPED_TRACE(schliessen ? "dialog closed over the board" : "dialog moved away");
        klicke(Ecke, InfoKnopf.center());
        ASSERT_NO_FATAL_FAILURE(warteAufDialog(QStringLiteral("Info"), true));
        const quint32 d = dialog(QStringLiteral("Info"));
        server_.verschiebe(d, ueberDemBrett);
        // The board must really be hidden, or nothing would have to be painted again.
        ASSERT_NO_FATAL_FAILURE(warteAuf(
            [&](const Aufnahme& a) {
                const std::optional<QRect> g = server_.geometrie(d);
                return g && g->topLeft() == ueberDemBrett &&
                       a.ausschnitt(brettFlaeche()) != vorher.ausschnitt(brettFlaeche());
            },
            "the dialog over the board"));
        if (schliessen) {
            QString fehler;
            ASSERT_TRUE(xserver::bitteSchliessen(d, fehler)) << fehler.toStdString();
        } else {
            // Off the main window, which lies at the corner.
            server_.verschiebe(d, Ecke + QPoint(lage().fenster.width() + 100, 60));
        }
        ASSERT_NO_FATAL_FAILURE(warteAuf(
            [&](const Aufnahme& a) { return a.ausschnitt(unten) == vorher.ausschnitt(unten); },
            "the board whole again"));
        if (!schliessen) {
            QString fehler;
            ASSERT_TRUE(xserver::bitteSchliessen(d, fehler)) << fehler.toStdString();
        }
        ASSERT_NO_FATAL_FAILURE(warteAufDialog(QStringLiteral("Info"), false));
    }
    ASSERT_NO_FATAL_FAILURE(beruhige(letzte_));
    EXPECT_EQ(letzte_.ausschnitt(unten), vorher.ausschnitt(unten));
}
} // namespace
