// The X11 part of the platform layer against a stand-in window manager on the real X server: the
// frame asked before mapping, the frame of a mapped window, and mapping a window again.
#include "Ersatzverwalter.h"
#include "Testausgabe.h"
#include "XServer.h"
#include "platform/x11/WindowSystem.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace {

using Antwortet = xserver::Ersatzverwalter::Antwortet;

struct Fall {
    const char* name;
    std::optional<Antwortet> verwalter; // none: no window manager at all
    std::optional<QMargins> rahmen;
    int fragen; // how often the manager must have been asked
};

void PrintTo(const Fall& f, std::ostream* os) {
    *os << f.name;
}

class Rahmenfrage : public testing::TestWithParam<Fall> {};

// left 1, right 2, top 3, bottom 4 as the manager sets them.
const QMargins Gesetzt(1, 3, 2, 4);

TEST_P(Rahmenfrage, NimmtDieAntwortDesVerwaltersOderKeine) {
    const Fall& f = GetParam();
    ASSERT_FALSE(xserver::fensterverwalter()) << "needs an X server without window manager";
    std::unique_ptr<xserver::Ersatzverwalter> verwalter;
    if (f.verwalter) {
        verwalter = std::make_unique<xserver::Ersatzverwalter>(*f.verwalter);
    }
    QWidget w;
    w.resize(100, 80);
    w.winId(); // the window exists, not yet mapped

    EXPECT_EQ(ui::x11::expectedFrame(&w), f.rahmen);
    // Once answered, the frame is the manager's word for the window.
    EXPECT_EQ(ui::x11::frame(&w), f.rahmen);
    if (verwalter) {
        EXPECT_EQ(verwalter->gefragt(), f.fragen);
    }
}

INSTANTIATE_TEST_SUITE_P(Verwalter, Rahmenfrage,
                         testing::Values(Fall{"OhneVerwalter", std::nullopt, std::nullopt, 0},
                                         Fall{"AntwortetSofort", Antwortet::Sofort, Gesetzt, 1},
                                         Fall{"AntwortetSpaet", Antwortet::Nach100ms, Gesetzt, 1},
                                         Fall{"AntwortetNie", Antwortet::Nie, std::nullopt, 1},
                                         Fall{"Verwaist", Antwortet::IstVerwaist, std::nullopt, 0}),
                         [](const testing::TestParamInfo<Fall>& i) {
                             return std::string(i.param.name);
                         });

// A window that another client unmapped comes back.
TEST(Fenstersystem, BildetEinVonAussenVerborgenesFensterWiederAb) {
    QWidget w;
    w.resize(100, 80);
    w.show();
    const auto fenster = static_cast<quint32>(w.winId());
    ASSERT_TRUE(xserver::warteBis([&] { return xserver::sichtbar(fenster); }));
    ASSERT_TRUE(xserver::xdotool(
        {QStringLiteral("windowunmap"), QStringLiteral("--sync"), QString::number(fenster)}));
    ASSERT_FALSE(xserver::sichtbar(fenster));

    ui::x11::mapAgain(&w);
    EXPECT_TRUE(xserver::warteBis([&] { return xserver::sichtbar(fenster); }));
}

} // namespace
