// A screen reader's second click after one it took for failed: only that synthetic repeat is
// taken for one, never a click of a physical pointer or a hand's quick second click.
#include "platform/ScreenReaderRepeat.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Druck = ui::detail::ScreenReaderRepeat::Press;

TEST(SchirmleserKlick, NurDieSynthetischeWiederholungGilt) {
    struct Fall {
        const char* was;
        std::vector<Druck> druecke; // the last one is judged
        bool wiederholung;
    };
    const Druck orca{3, 100, 50, 1000, true};
    const std::vector<Fall> faelle{
        {"Orca's repeat", {orca, {3, 101, 50, 1004, true}}, true},
        {"50 ms later", {orca, {3, 101, 50, 1050, true}}, true},
        {"51 ms later", {orca, {3, 101, 50, 1051, true}}, false},
        {"a physical pointer", {{3, 100, 50, 1000, false}, {3, 101, 50, 1004, false}}, false},
        {"after a physical press", {{3, 100, 50, 1000, false}, {3, 101, 50, 1004, true}}, false},
        {"a physical press after", {orca, {3, 101, 50, 1004, false}}, false},
        {"two pixels on", {orca, {3, 102, 50, 1004, true}}, false},
        {"one pixel left", {orca, {3, 99, 50, 1004, true}}, false},
        {"one pixel down", {orca, {3, 100, 51, 1004, true}}, false},
        {"the same place", {orca, {3, 100, 50, 1004, true}}, false},
        {"another button", {orca, {1, 101, 50, 1004, true}}, false},
        {"the press after a repeat",
         {orca, {3, 101, 50, 1004, true}, {3, 102, 50, 1008, true}},
         false},
        {"the X server's clock wrapping",
         {{3, 100, 50, 0xFFFFFFFE, true}, {3, 101, 50, 2, true}},
         true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        ui::detail::ScreenReaderRepeat wache;
        bool zuletzt = false;
        for (const Druck& d : f.druecke) {
            zuletzt = wache.isRepeat(d);
        }
        EXPECT_EQ(zuletzt, f.wiederholung);
    }
}

} // namespace

// After a dropped repeat, Orca's press action on the object under it does nothing, once.
TEST(SchirmleserKlick, AktionNachVerworfenerWiederholung) {
    ui::detail::noteDroppedRepeat({401, 243});
    EXPECT_FALSE(ui::detail::pressActionRepeatsClick({0, 0, 100, 100})) << "another object";
    EXPECT_TRUE(ui::detail::pressActionRepeatsClick({390, 235, 40, 20}));
    EXPECT_FALSE(ui::detail::pressActionRepeatsClick({390, 235, 40, 20})) << "a second action";
}
