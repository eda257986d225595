// The program binary started and its main window read back from the X server: the board's paints
// and layout, the window's pixels decoded, and a fixture that starts, waits, clicks and checks.
#pragma once

#include "Testausgabe.h"
#include "XServer.h"
#include "Zeiger.h"

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace hauptfenster {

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
    Aufnahme ausschnitt(const QRect& r) const;
    QImage bild() const;
};

// The tests' view of the X server, on a connection they keep: the screen, the program's windows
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
    std::optional<Aufnahme> aufnahme(quint32 fenster, std::string& fehler) const;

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
std::optional<Brettbild> liesBrett(const Aufnahme& a, int n, std::string& fehler);

// The program binary in the X server, its main window moved to the corner Ecke.
class HauptfensterImXServer : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program, through a wrapper such as valgrind if one is named.
    void starte();

    // Waits until bedingung holds for a fresh picture of the window, pinging the program in
    // between so that waiting costs no fixed time.
    void warteAuf(const std::function<bool(const Aufnahme&)>& bedingung, const char* was);

    // Until the picture of window `ziel` meets `bedingung`. A window just mapped can read back
    // unpainted for a while, and as steady as a painted one. With `erreicht`, running out of time
    // is no failure: the caller then tells what the window shows instead.
    void warteAuf(quint32 ziel, const std::function<bool(const Aufnahme&)>& bedingung,
                  const char* was, bool* erreicht = nullptr);

    void warteAufDialog(const QString& titel, bool gezeigt);

    // Returns once the program has handled every input event sent before and painted what it
    // changed. Without a window manager to freeze the pointer, the X server delivers XTest input
    // while it executes the request, so after the sync the input stands in the program's event
    // stream ahead of anything sent to the program later, and a client's events arrive in order.
    // Pings do not show more than that the input has been read: Qt answers a ping as it reads it,
    // but queues input and window events and hands them to the widgets only once the read pass
    // is done, and while a slow pass (under valgrind) is still reading it answers ping after ping.
    // An expose report goes through that queue behind the input, and the program paints the
    // exposed corner, with whatever else is due, only after the input has reached the widgets.
    void schranke();

    // Waits until the program has handled all input and its window no longer changes. What the
    // input leads to is not known here, and the barrier does not cover what follows from the
    // server's answers to the program, such as the paint after a resize: the picture that stays
    // the same across a further barrier is taken as the outcome.
    void beruhige(Aufnahme& ergebnis);

    const Lage& lage() const;

    QPoint global(QPoint imFenster) const { return imFenster + Ecke; }

    // A click of the left button at a point of a window whose top-left corner is at `ecke`.
    void klicke(QPoint ecke, QPoint ort);

    // A widget of the test's own windows rendered as the program's windows show it.
    static Aufnahme gerendert(QWidget* w, const QRect& bereich);

    // "Minen: N" read back by comparing with the same label rendered here, for every N the
    // game can show.
    std::optional<int> liesMinen(const Aufnahme& a);

    // What a check saw besides what it asserts, for a caller that counts what it has checked.
    struct Befund {
        bool verloren = false; // a mine exploded, and every mine showed
        bool zuEnde = false;   // lost, or every cell revealed or flagged
        long nullen = 0;       // revealed zeros whose neighbours were all checked
    };

    // Everything that must hold whatever happened: alive, sized and placed as the layout says,
    // every cell readable, the mine count equal to the flags, the cascade complete.
    void pruefe(const Aufnahme& a, Brettbild& brett, Befund& befund);
    void pruefe(const Aufnahme& a, Brettbild& brett) {
        Befund befund;
        pruefe(a, brett, befund);
    }

    // A dialog of the program, once it is shown. Told apart by the start of its title: what
    // else a title may carry is checked elsewhere.
    quint32 dialog(const QString& titel);

    QRect brettFlaeche() const;

    static constexpr QPoint Ecke{40, 40};
    // Off every window of the program, whatever the board size.
    static constexpr QPoint Parkplatz{1000, 740};

    Server server_;
    xserver::Zeiger zeiger_;
    QProcess programm_;
    quint32 fenster_ = 0;
    int breite_ = 10;
    int anzahl_ = 10;
    Aufnahme letzte_;
    Brettbild brett_;

  private:
    std::map<int, Aufnahme> minenTexte_;
};

} // namespace hauptfenster
