// A monkey in the real X server: thousands of XTest events against the program binary, with its
// window read back from the server and decoded after every batch.
#include "HauptfensterImXServer.h"
#include "Testausgabe.h"
#include "XServer.h"

#include "Unit2.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace hauptfenster;

// Mines for [size][density] as the dialog offers them.
constexpr int Minen[3][3] = {{10, 15, 20}, {32, 49, 65}, {58, 86, 115}};

int zahlAusUmgebung(const char* name, int vorgabe) {
    const QByteArray wert = qgetenv(name);
    bool ok = false;
    const int n = wert.toInt(&ok);
    return ok ? n : vorgabe;
}

class XAffe : public HauptfensterImXServer {
  protected:
    // The fixture's checks, with what they saw counted. A lost or won game puts its outcome on
    // the new game button until a click clears it.
    void pruefe(const Aufnahme& a, Brettbild& brett) {
        Befund befund;
        ASSERT_NO_FATAL_FAILURE(HauptfensterImXServer::pruefe(a, brett, befund));
        verlorenGesehen_ += befund.verloren ? 1 : 0;
        nullenGeprueft_ += befund.nullen;
        if (befund.zuEnde && !ausgangGeloescht_) {
            ausgangGezeigt_ = true;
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

    std::mt19937_64 zufall_;
    std::array<bool, 4> gedrueckt_{};
    std::array<int, 2> auswahl_{0, 0}; // the dialog's selections as it shows them
    bool ausgangGezeigt_ = false;
    bool ausgangGeloescht_ = false; // since the last new game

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
} // namespace
