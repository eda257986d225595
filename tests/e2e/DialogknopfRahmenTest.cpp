// A flat dialog button shows no frame when its dialog is shown again with the pointer elsewhere,
// in the real X server against the program binary.
#include "HauptfensterImXServer.h"

#include "Unit2.h"

#include <QRect>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace hauptfenster;

class Dialogknopf : public HauptfensterImXServer {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(HauptfensterImXServer::SetUp());
        okRuhig_ = gerendert(Form2, Form2->SpeedButton1->geometry());
        abbrechenRuhig_ = gerendert(Form2, Form2->SpeedButton2->geometry());
    }

    Aufnahme okRuhig_;        // the dialog's OK button without a frame, as the program shows it
    Aufnahme abbrechenRuhig_; // and its Abbrechen button
};

// A flat button that closed its dialog shows no frame when the dialog comes back with the pointer
// elsewhere. The player points at the button, clicks and moves on at once: whether the program
// sees the pointer leave before or after the dialog is gone depends on timing, so the round is
// repeated until a stale frame would all but surely have shown.
TEST_F(Dialogknopf, DialogKnopfOhneZeigerZeigtKeinenRahmenWennErneutGezeigt) {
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
} // namespace
