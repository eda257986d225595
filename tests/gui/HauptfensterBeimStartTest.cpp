// The main window as the program starts: controls, texts, start-up game and window creation.
#include "Hilfen.h"
#include "Orakel.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "game/Spielfeld.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using namespace game;

namespace {

TEST(Start, FensterUndStatusleiste) {
    EXPECT_EQ(Form1->windowTitle(), QStringLiteral("Oktaquad"));
    EXPECT_EQ(Form1->size(), QSize(302, 342));
    EXPECT_EQ(Form1->laBomben->caption(), QStringLiteral("Minen: 10"));
    EXPECT_EQ(Form1->PBar1->maximum(), 10);
    EXPECT_EQ(Form1->PBar1->position(), 10);
    EXPECT_EQ(Form1->PBar2->maximum(), 100);
    EXPECT_EQ(Form1->PBar2->position(), 0);
    EXPECT_EQ(Form1->laGebiet->caption(), QString::fromUtf8("Ges\u00e4ubert: 0%"));
    EXPECT_EQ(Form1->sbNeuesSpiel->caption(), QStringLiteral("[Neues Spiel]"));
    EXPECT_EQ(Form1->Panel1->geometry(), QRect(0, 0, 302, 40));
}

TEST(Start, SpielZehnMalZehnMitZehnMinen) {
    EXPECT_EQ(Breite, 10);
    EXPECT_EQ(Hoehe, 10);
    EXPECT_EQ(AnzahlMinen, 10);
    EXPECT_EQ(RestMinen, 10);
    EXPECT_EQ(testhilfe::zaehleMinen(), 10);
    EXPECT_TRUE(SpielLaeuft);
    EXPECT_FALSE(MausGedrueckt);
    EXPECT_EQ(VersatzX, 0);
    EXPECT_EQ(VersatzY, 0);
}

TEST(Start, BrettflaecheUndPfeile) {
    EXPECT_EQ(Form1->imFeld->geometry(), QRect(30, 70, 242, 242));
    // The bitmap was made at the size the surface had on first use and kept.
    EXPECT_EQ(Form1->imFeld->bitmap().size(), QSize(550, 550)); // the largest board's
    EXPECT_EQ(Form1->sb1->geometry(), QRect(136, 40, 30, 30));
    EXPECT_EQ(Form1->sb4->geometry(), QRect(136, 312, 30, 30));
    EXPECT_EQ(Form1->sb2->geometry(), QRect(0, 176, 30, 30));
    EXPECT_EQ(Form1->sb3->geometry(), QRect(272, 176, 30, 30));
}

// What a player finds at a point of the window's client area, and what a left click there
// opens: the buttons reach to their last pixel and not one beyond, the counters and bars of the
// status strip open nothing.
enum class Oeffnet { Nichts, NeuesSpiel, Info };

Oeffnet klickeImFenster(QPoint p) {
    bool info = false;
    const bool neuesSpiel = testhilfe::mitDialog(
        Form2,
        [&] {
            info = testhilfe::mitDialog(
                Form3, [p] { QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, p); },
                [] { Form3->close(); });
        },
        [] { Form2->close(); });
    return neuesSpiel ? Oeffnet::NeuesSpiel : (info ? Oeffnet::Info : Oeffnet::Nichts);
}

TEST(Start, SteuerelementeWoDerSpielerSieFindet) {
    const struct {
        const char* wo;
        QPoint punkt;
        QWidget* dort;
        Oeffnet oeffnet;
    } faelle[] = {
        {"[Neues Spiel], top left", {1, 10}, Form1->sbNeuesSpiel, Oeffnet::NeuesSpiel},
        {"[Neues Spiel], bottom right", {81, 31}, Form1->sbNeuesSpiel, Oeffnet::NeuesSpiel},
        {"left of [Neues Spiel]", {0, 20}, Form1->Panel1, Oeffnet::Nichts},
        {"above [Neues Spiel]", {40, 9}, Form1->Panel1, Oeffnet::Nichts},
        {"below [Neues Spiel]", {40, 32}, Form1->Panel1, Oeffnet::Nichts},
        {"[?], top left", {272, 10}, Form1->sbInfo, Oeffnet::Info},
        {"[?], bottom right", {294, 31}, Form1->sbInfo, Oeffnet::Info},
        {"right of [?]", {295, 20}, Form1->Panel1, Oeffnet::Nichts},
        {"mine counter", {96, 6}, Form1->laBomben, Oeffnet::Nichts},
        {"cleared counter", {186, 6}, Form1->laGebiet, Oeffnet::Nichts},
        {"mine bar, top left", {92, 16}, Form1->PBar1, Oeffnet::Nichts},
        {"mine bar, bottom right", {172, 31}, Form1->PBar1, Oeffnet::Nichts},
        {"between the bars", {178, 24}, Form1->Panel1, Oeffnet::Nichts},
        {"cleared bar, top left", {184, 16}, Form1->PBar2, Oeffnet::Nichts},
        {"cleared bar, bottom right", {264, 31}, Form1->PBar2, Oeffnet::Nichts},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(Form1->childAt(f.punkt), f.dort) << f.wo;
        EXPECT_EQ(klickeImFenster(f.punkt), f.oeffnet) << f.wo;
    }
    EXPECT_EQ(AnzahlMinen, 10);
    EXPECT_TRUE(SpielLaeuft);
}

TEST(Start, SteuerelementeAnIhrenPlaetzen) {
    EXPECT_EQ(Form1->sbInfo->caption(), QStringLiteral("[?]"));
    for (QWidget* w :
         {static_cast<QWidget*>(Form1->sbNeuesSpiel), static_cast<QWidget*>(Form1->sbInfo),
          static_cast<QWidget*>(Form1->sb1), static_cast<QWidget*>(Form1->sb2),
          static_cast<QWidget*>(Form1->sb3), static_cast<QWidget*>(Form1->sb4)}) {
        EXPECT_EQ(w->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(w->parentWidget()->window(), Form1);
    }
    EXPECT_EQ(Form1->sbNeuesSpiel->parentWidget(), Form1->Panel1);
    // The flag, the crossed flag and the mine; at() throws for a picture that is missing.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(Form1->ImageList1.at(k).size(), QSize(16, 16));
    }
}

TEST(Start, SchriftArialFettElfPixel) {
    const QFontInfo info(Form1->laBomben->font());
    EXPECT_TRUE(info.bold());
    EXPECT_EQ(info.pixelSize(), 11);
    // fontconfig maps Arial to its metric twin.
    EXPECT_TRUE(info.family() == QStringLiteral("Arial") ||
                info.family() == QStringLiteral("Liberation Sans"))
        << info.family().toStdString();
    EXPECT_EQ(Form1->laBomben->palette().color(QPalette::WindowText), QColor(80, 80, 80));
    EXPECT_EQ(Form1->palette().color(QPalette::Window), QColor(200, 200, 200));
}

TEST(Start, FensterMittigAufDemBildschirm) {
    const QRect bereich = Form1->screen()->availableGeometry();
    EXPECT_EQ(Form1->x(), bereich.x() + (bereich.width() - 302) / 2);
    EXPECT_EQ(Form1->y(), bereich.y() + (bereich.height() - 342) / 2);
}

TEST(Start, StartpfadOeffnetNieDenDialog) {
    // The start-up path is told apart by its sender: the main window itself.
    bool gezeigt = testhilfe::mitDialog(
        Form2, [] { Form1->buNeuesSpielClick(Form1); }, [] { Form2->reject(); });
    EXPECT_FALSE(gezeigt);
    EXPECT_EQ(AnzahlMinen, 10);
    EXPECT_TRUE(SpielLaeuft);
}

// A form that records whether its reference designated it while its OnCreate ran.
class Probe : public ui::Form {
  public:
    explicit Probe(QWidget* hauptfenster);
    bool sahSichSelbst = false;
};
Probe* ProbeForm = nullptr;
Probe::Probe(QWidget* hauptfenster) : ui::Form(hauptfenster) {
    OnCreate = [this](QObject*) { sahSichSelbst = ProbeForm == this; };
}

TEST(Start, ReferenzStehtVorOnCreate) {
    ui::createForm(ProbeForm, Form1);
    EXPECT_TRUE(ProbeForm->sahSichSelbst);
    delete ProbeForm;
    ProbeForm = nullptr;
}

} // namespace
