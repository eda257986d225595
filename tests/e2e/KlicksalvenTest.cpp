// Bursts of right clicks with no pause between the events, on the 24 x 24 board: every press and
// release that reaches the window reaches the board, read back cell by cell from the X server.
#include "Testausgabe.h"
#include "XServer.h"
#include "Zeiger.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr QSize Vierundzwanzig{610, 650};
constexpr QPoint NeuesSpielKnopf{41, 21};
constexpr QPoint Groesse24{40, 68};
constexpr QPoint OkKnopf{56, 107};
constexpr QRgb Rot = 0xffff0000u;

// Where a flag's pennant shows on screen cell (s, t), in the window's client coordinates.
QPoint wimpel(int s, int t) {
    return {30 + s * 22 - 1, 70 + t * 22 - 3};
}

class Salven : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(zeiger_.bereit()) << "no XTest extension";
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.remove(QStringLiteral("QT_SCALE_FACTOR"));
        programm_.setProcessEnvironment(umgebung);
        programm_.setProcessChannelMode(QProcess::ForwardedChannels);
        programm_.start(QStringLiteral(OKTAQUAD_PROGRAMM), {});
        ASSERT_TRUE(programm_.waitForStarted(xserver::Wartezeit));
        ASSERT_TRUE(xserver::warteBis([&] {
            const std::vector<quint32> f = gezeigte();
            haupt_ = f.size() == 1 ? f.front() : 0;
            return haupt_ != 0;
        })) << "the program showed no window";
    }

    void TearDown() override {
        programm_.kill();
        programm_.waitForFinished(xserver::Wartezeit);
    }

    std::vector<quint32> gezeigte() const {
        QString ausgabe;
        std::vector<quint32> f;
        if (xserver::xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--pid"), QString::number(programm_.processId())},
                             &ausgabe)) {
            for (const QString& z : ausgabe.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                f.push_back(z.toUInt());
            }
        }
        return f;
    }

    // Clicks of an X button at a place of a window's client area, with no pause between them,
    // then waits until they are delivered.
    ::testing::AssertionResult salve(quint32 fenster, QPoint stelle, int knopf, int mal) {
        const QPoint p = xserver::innen(fenster).topLeft() + stelle;
        zeiger_.bewege(p.x(), p.y());
        for (int k = 0; k < mal; ++k) {
            zeiger_.druecke(knopf);
            zeiger_.loese(knopf);
        }
        zeiger_.synchron();
        if (!zeiger_.frei()) {
            return ::testing::AssertionFailure() << "the pointer stays held";
        }
        return ::testing::AssertionSuccess();
    }

    // A new 24 x 24 game through the dialog.
    void vierundzwanzig() {
        ASSERT_TRUE(salve(haupt_, NeuesSpielKnopf, 1, 1));
        quint32 dialog = 0;
        ASSERT_TRUE(xserver::warteBis([&] {
            for (quint32 f : gezeigte()) {
                dialog = f != haupt_ ? f : dialog;
            }
            return dialog != 0;
        })) << "no dialog";
        ASSERT_TRUE(salve(dialog, Groesse24, 1, 1));
        ASSERT_TRUE(salve(dialog, OkKnopf, 1, 1));
        // The window grows first and moves after, to stay on the screen: the clicks need the
        // place where it stops, the first one where it lies wholly on the screen.
        const QRect schirm(QPoint(0, 0), xserver::bildschirm());
        ASSERT_TRUE(xserver::warteBis([&] {
            const QRect r = xserver::innen(haupt_);
            return r.size() == Vierundzwanzig && schirm.contains(r);
        })) << "the window did not grow to the 24 x 24 board on the screen";
    }

    xserver::Zeiger zeiger_;
    QProcess programm_;
    quint32 haupt_ = 0;
};

// One to four right clicks on each cell of two diagonals, every burst with no pause between its
// events: an odd number leaves a flag, an even one none, and no other cell changes. 48 bursts
// flag 24 cells, fewer than the 58 flags of the easiest 24 x 24 game.
TEST_F(Salven, JederKlickEinerSalveErreichtDasBrett) {
    ASSERT_NO_FATAL_FAILURE(vierundzwanzig());
    std::vector<std::vector<int>> klickzahlen(25, std::vector<int>(25, 0));
    const auto klicks = [&klickzahlen](int s, int t) -> int& {
        return klickzahlen[static_cast<std::size_t>(s)][static_cast<std::size_t>(t)];
    };
    for (int s = 1; s <= 24; ++s) {
        klicks(s, s) = 1 + s % 4;
        klicks(s, 25 - s) = 1 + (s + 1) % 4;
    }
    for (int t = 1; t <= 24; ++t) {
        for (int s = 1; s <= 24; ++s) {
            if (klicks(s, t) > 0) {
                ASSERT_TRUE(salve(haupt_, QPoint(30 + s * 22, 70 + t * 22), 3, klicks(s, t)))
                    << "cell (" << s << ", " << t << ")";
            }
        }
    }

    std::string falsch;
    const bool stimmt = xserver::warteBis([&] {
        const QImage b = xserver::bild(haupt_);
        if (b.size() != Vierundzwanzig) {
            falsch =
                "window picture " + std::to_string(b.width()) + 'x' + std::to_string(b.height());
            return false;
        }
        falsch.clear();
        for (int t = 1; t <= 24; ++t) {
            for (int s = 1; s <= 24; ++s) {
                const bool flagge = b.pixel(wimpel(s, t)) == Rot;
                if (flagge != (klicks(s, t) % 2 == 1)) {
                    falsch += " (" + std::to_string(s) + ", " + std::to_string(t) +
                              "): " + std::to_string(klicks(s, t)) + " clicks, " +
                              (flagge ? "a flag" : "no flag") + ';';
                }
            }
        }
        return falsch.empty();
    });
    EXPECT_TRUE(stimmt) << "cells in the wrong state:" << falsch;
}

} // namespace
