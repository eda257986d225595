// A flag set and taken away, and a dialog over the board, leave exactly the right pixels, in the
// real X server against the program binary.
#include "HauptfensterImXServer.h"
#include "XServer.h"

#include "Unit1.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>

namespace {

using namespace hauptfenster;

class Brettpixel : public HauptfensterImXServer {};

// A flag set and taken away again shows exactly its picture on the cell and then the cell as it
// was: the program sends the screen only what changed, and that must be all that changed.
// A dialog moved over the board and away, or closed over it, leaves the board whole: what the
// window system asks to paint again comes in full from the board's bitmap.
TEST_F(Brettpixel, FlaggeUndDialogUeberDemBrettZeigenDieRichtigenPixel) {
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
