// Helpers for the window tests.
#include "Hilfen.h"

#include "Orakel.h"
#include "Unit1.h"
#include "Unit2.h"
#include "game/Spielfeld.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace testhilfe {

bool zeigtModal(const QDialog* dialog) {
    return QApplication::activeModalWidget() == dialog;
}

bool mitDialog(QDialog* dialog, const std::function<void()>& ausloeser,
               const std::function<void()>& imDialog) {
    // Local timers: when the dialog never shows, they die here instead of firing later.
    bool gezeigt = false;
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, [&] {
        gezeigt = zeigtModal(dialog);
        if (gezeigt) {
            imDialog();
        }
    });
    // A zero timeout fires only once an event loop runs, so the lambda waits until ausloeser has
    // opened the dialog and the dialog's own loop takes over. Started after ausloeser, the timer
    // would come too late, because that call blocks until the dialog closes.
    start.start(0);
    QTimer notbremse;
    notbremse.setSingleShot(true);
    QObject::connect(&notbremse, &QTimer::timeout, [dialog] {
        // Rejecting ends the modal loop and lets ausloeser return, so a forgotten close costs five
        // seconds and one failure instead of a hanging run.
        if (zeigtModal(dialog)) {
            ADD_FAILURE() << "dialog left open";
            dialog->reject();
        }
    });
    notbremse.start(5000);
    ausloeser();
    return gezeigt;
}

namespace {

void raeumeErgebnis() {
    if (!Form1->sbNeuesSpiel->caption().startsWith(QLatin1Char('['))) {
        Form1->sbNeuesSpiel->click(); // a shown outcome only clears
    }
}

} // namespace

void neuesSpielMit(int groesse, int dichte) {
    raeumeErgebnis();
    const bool gezeigt = mitDialog(
        Form2, [] { Form1->sbNeuesSpiel->click(); },
        [=] {
            Form2->rgGroesse->setItemIndex(groesse);
            Form2->rgBomben->setItemIndex(dichte);
            Form2->SpeedButton1->click();
        });
    EXPECT_TRUE(gezeigt);
}

void neuesSpielMitMinen(int groesse, const std::vector<Zelle>& minen) {
    raeumeErgebnis();
    std::vector<double> werte;
    for (const auto& [c, d] : minen) {
        fuegeZiehungHinzu(werte, c, d, groesse, groesse);
    }
    Folge folge(std::move(werte));
    Form1->starteSpiel(groesse, groesse, static_cast<int>(minen.size()), folge);
}

QPoint mitte(int c, int r) {
    // Shifts to a zero-based column, wraps at the board's edge and shifts back. With Breite 10 and
    // VersatzX 3, column 9 gives (8 + 3) % 10 + 1 = 2, so x is 44. Offsets must be 0 or more: %
    // keeps the sign, and column 1 at offset -1 would land on 0.
    const int s = (c - 1 + game::VersatzX) % game::Breite + 1;
    const int t = (r - 1 + game::VersatzY) % game::Hoehe + 1;
    return {s * 22, t * 22};
}

void klick(ui::MouseButton knopf, int x, int y) {
    Form1->imFeldMouseDown(Form1->imFeld, knopf, Qt::NoModifier, x, y);
    Form1->imFeldMouseUp(Form1->imFeld, knopf, Qt::NoModifier, x, y);
}

} // namespace testhilfe
