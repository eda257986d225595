// Fitting a window into the screen's available area: kept where it fits, else moved the least.
#include "platform/Form.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct Einpassen {
    const char* name;
    QRect fenster;
    QRect erwartet;
};

void PrintTo(const Einpassen& e, std::ostream* os) {
    *os << e.name;
}

// An available area that does not start at the origin, as beside a panel on the left and
// below one at the top.
const QRect Bereich(40, 25, 1000, 700);

class Einpassung : public ::testing::TestWithParam<Einpassen> {};

TEST_P(Einpassung, SchiebtNurSoweitNoetig) {
    const Einpassen& e = GetParam();
    EXPECT_EQ(ui::fitInto(e.fenster, Bereich), e.erwartet);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Einpassung,
    ::testing::Values(
        Einpassen{"PasstBleibt", {100, 100, 300, 300}, {100, 100, 300, 300}},
        Einpassen{"FuelltGenauAus", {40, 25, 1000, 700}, {40, 25, 1000, 700}},
        Einpassen{"AnDerRechtenKanteBleibt", {740, 25, 300, 300}, {740, 25, 300, 300}},
        Einpassen{"EinPixelZuWeitRechts", {741, 100, 300, 300}, {740, 100, 300, 300}},
        Einpassen{"ZuTiefNachOben", {100, 500, 300, 300}, {100, 425, 300, 300}},
        Einpassen{"ZuWeitRechtsUndUnten", {900, 600, 300, 300}, {740, 425, 300, 300}},
        Einpassen{"LinksUndObenHinaus", {0, -30, 300, 300}, {40, 25, 300, 300}},
        Einpassen{"ZuHochAnDieOberkante", {100, 200, 300, 800}, {100, 25, 300, 800}},
        Einpassen{"ZuHochVonObenHerAnDieOberkante", {100, -300, 300, 800}, {100, 25, 300, 800}},
        Einpassen{"ZuBreitAnDieLinkeKante", {300, 100, 1200, 300}, {40, 100, 1200, 300}}),
    [](const ::testing::TestParamInfo<Einpassen>& i) { return std::string(i.param.name); });

} // namespace
