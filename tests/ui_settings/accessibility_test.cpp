// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui_settings/settings_fixture.h"
#include "tests/ui_style/accessibility_tree.h"

namespace orvane {
namespace {

using testing_support::Spoken;

// Checks what a screen reader finds on each tab of the settings screen. The fixture starts from a
// saved state with one group, so the Groups tab has a card to read. Each case then opens one tab
// by its title, reads the accessibility tree and compares it with the controls shared by the tabs
// plus the case's own. A control is described by its label, its role and the named group around
// it, which is empty when there is none.
class SettingsReaderTest : public testing_support::SettingsTest {
  protected:
    void SetUp() override {
        OrvaneState saved;
        Group reading;
        reading.name = "Reading";
        // One item is what makes the card's label "Reading, 1 items" in the Groups case; changing
        // this list changes that text.
        reading.items = {"https://news.example.com/today"};
        saved.groups = {reading};
        start(saved);
    }
};

struct TabCase {
    const char* tab;
    std::vector<Spoken> nodes;

    // GoogleTest finds this by argument lookup and prints the tab's title in messages instead of
    // the struct's raw bytes.
    friend void PrintTo(const TabCase& tab, std::ostream* out) { *out << tab.tab; }
};

// The base fixture is already a GoogleTest test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SettingsTreeTest : public SettingsReaderTest, public testing::WithParamInterface<TabCase> {};

// Every control by its label and role; each card read as one named group around its controls.
TEST_P(SettingsTreeTest, AReaderHearsEveryControlByItsLabel) {
    SettingsScreen& shown = open(QString::fromUtf8(GetParam().tab));
    // The tab switches and the coin balance are expected whichever tab is open, so they are added
    // here rather than repeated in the cases.
    std::vector<Spoken> expected = {{"Groups", QAccessible::CheckBox, ""},
                                    {"Pet Shop", QAccessible::CheckBox, ""},
                                    {"Appearance", QAccessible::CheckBox, ""},
                                    {"0.00", QAccessible::StaticText, ""}};
    expected.insert(expected.end(), GetParam().nodes.begin(), GetParam().nodes.end());
    // Comparing with an empty list, rather than checking a bool, makes a failure print the
    // controls concerned.
    EXPECT_EQ(testing_support::missingFrom(testing_support::readTree(shown), expected),
              std::vector<Spoken>{});
}

// The third field tells apart controls that could sit on several cards: "Edit" must be inside
// "Reading, 1 items", and the purchase button inside "Bark", not "Bert".
INSTANTIATE_TEST_SUITE_P(
    Tabs, SettingsTreeTest,
    testing::Values(TabCase{"Groups",
                            {{"Folder", QAccessible::CheckBox, ""},
                             {"Grid", QAccessible::CheckBox, ""},
                             {"Add apps or folders", QAccessible::Button, ""},
                             {"Save group", QAccessible::Button, ""},
                             {"Reading, 1 items", QAccessible::Grouping, ""},
                             {"Edit", QAccessible::Button, "Reading, 1 items"},
                             {"Delete", QAccessible::Button, "Reading, 1 items"}}},
                    TabCase{"Pet Shop",
                            {{"Bert", QAccessible::Grouping, ""},
                             {"Equipped", QAccessible::Button, "Bert"},
                             {"Name", QAccessible::Button, "Bert"},
                             {"Feed", QAccessible::Button, ""},
                             {"Bark", QAccessible::Grouping, ""},
                             {"Buy \u00b7 100.00 coins", QAccessible::Button, "Bark"}}},
                    TabCase{
                        "Appearance",
                        {{"Show battery indicator", QAccessible::CheckBox, ""},
                         {"Top", QAccessible::CheckBox, ""},
                         {"Icon size", QAccessible::Slider, ""},
                         {"Bar opacity", QAccessible::Slider, ""},
                         {"Popup menu background", QAccessible::Button, ""},
                         {"Selected tab & accent", QAccessible::Button, ""},
                         {"Reset colors to defaults", QAccessible::Button, ""},
                         {"Keep app windows clear of the taskbar", QAccessible::CheckBox, ""}}}),
    [](const testing::TestParamInfo<TabCase>& info) {
        // Spaces are not allowed in a GoogleTest parameter name, so "Pet Shop" becomes "PetShop".
        std::string name = info.param.tab;
        std::erase(name, ' ');
        return name;
    });

}  // namespace
}  // namespace orvane
