// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "core/store.h"
#include "features/themes.h"
#include "tests/ui_settings/settings_fixture.h"
#include "tests/ui_style/wheel.h"
#include "ui/settings/appearance_card.h"
#include "ui/settings/color_appearance.h"
#include "ui/settings/segmented_picker.h"
#include "ui/settings/slider.h"
#include "ui/settings/toggle.h"
#include "ui/style/colors.h"
#include "ui/style/theme_tabs.h"

namespace orvane {
namespace {

using testing_support::SettingsTest;

// Fixture for the appearance page. A test sets session flags such as trusted, calls start() with
// or without a stored state, and opens the page through openAppearance(). It then drives the real
// controls and compares three places: what the widget shows, the store's state() in memory, and
// saved(), which is what was written. The counter files.writes tells a display that merely reads
// from one that also saves.
class AppearanceTest : public SettingsTest {
  protected:
    // The page has to be open before this is called. ASSERT_NE cannot be used because it returns
    // void and this returns a reference, so a null card is recorded as a failure without leaving
    // the method.
    AppearanceCard& card() {
        AppearanceCard* shown = screen().appearanceCard();
        EXPECT_NE(shown, nullptr);
        return *shown;
    }

    // Call it after start() or startBlocked(). Tests that need particular stored values put them
    // in place first, so the card's first display already has them.
    AppearanceCard& openAppearance() {
        open(QStringLiteral("Appearance"));
        return card();
    }
};

// The window guard's status line depends on whether the session lets the keeper move windows.
class TrustTest : public AppearanceTest, public ::testing::WithParamInterface<bool> {};

// Bool() runs each TEST_P of TrustTest twice, once per answer, and the lambda turns the parameter
// into a readable suffix, Trusted or NotTrusted. This also covers the TrustTest case further down.
INSTANTIATE_TEST_SUITE_P(Session, TrustTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Trusted" : "NotTrusted"; });

// Starts from an empty state, so the values checked here are the defaults used when nothing is
// stored: battery on, bar at the bottom, 32 pt, 97% and guard on.
TEST_P(TrustTest, NewStateShowsTheDefaultsAndTheGuardForTheSessionsTrust) {
    const bool session = GetParam();
    // Set ahead of start() so that the first display of the card already belongs to this kind of
    // session.
    trusted = session;
    start();
    AppearanceCard& appearance = openAppearance();
    EXPECT_TRUE(appearance.batteryToggle()->isChecked());
    EXPECT_EQ(appearance.batteryToggle()->text(), QStringLiteral("Show battery indicator"));
    EXPECT_EQ(appearance.edgePicker()->accessibleName(), QStringLiteral("Floating bar position"));
    EXPECT_EQ(appearance.edgePicker()->selected(), QStringLiteral("Bottom"));
    // An ASSERT, because the lines below index segments 0 to 3 and must not run on a shorter
    // picker.
    ASSERT_EQ(appearance.edgePicker()->count(), 4);
    EXPECT_TRUE(appearance.edgePicker()->segment(0)->isChecked());
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(appearance.edgePicker()->segment(i)->isChecked());
    EXPECT_EQ(appearance.iconSizeValue()->text(), QStringLiteral("32 pt"));
    EXPECT_EQ(appearance.iconSizeSlider()->value(), 32);
    EXPECT_EQ(appearance.opacityValue()->text(), QStringLiteral("97%"));
    EXPECT_EQ(appearance.opacitySlider()->value(), 97);
    EXPECT_TRUE(appearance.guardToggle()->isChecked());
    EXPECT_EQ(appearance.guardToggle()->text(),
              QStringLiteral("Keep app windows clear of the taskbar"));

    // The status area has two faces. A trusted session shows the enabled line alone; otherwise the
    // button and the explaining note appear together. Comparing with session and !session checks
    // both faces with the same lines.
    EXPECT_EQ(shown(appearance.guardEnabledLine()), session);
    EXPECT_EQ(shown(appearance.enableButton()), !session);
    EXPECT_EQ(shown(appearance.permissionNote()), !session);
    // This line belongs to sessions where the permission cannot be given at all, which is a
    // different case from one where it has merely not been given yet.
    EXPECT_FALSE(shown(appearance.guardUnavailableLine()));
    EXPECT_EQ(appearance.guardEnabledLine()->accessibleName(),
              QStringLiteral("Window boundary enabled"));
    EXPECT_EQ(appearance.enableButton()->text(), QStringLiteral("Enable Accessibility…"));
    EXPECT_EQ(appearance.permissionNote()->text(),
              QStringLiteral("This session does not let Orvane adjust other apps' windows. "
                             "Overlapping windows are moved or resized after you release "
                             "the mouse."));
    EXPECT_EQ(appearance.note()->text(),
              QStringLiteral("Orvane turns on your desktop dock's auto-hide while running. "
                             "Use Restore Dock & Quit from the Orvane menu to restore it."));
    // Filling the controls with defaults must not count as a change by the user, or opening the
    // page would fix today's defaults in the file.
    EXPECT_EQ(files.writes, 0) << "showing the card saves nothing";
}

// Zero is a real opacity and must stay distinct from an unset one, which shows as 97%. A
// truthiness test on the number would mix the two up. The slider counts percent while the store
// keeps a fraction, so its ends 0 and 100 are stored as 0.0 and 1.0.
TEST_F(AppearanceTest, OpacitySliderAtItsLeftEndShowsZeroAndStoresZero) {
    start();
    AppearanceCard& appearance = openAppearance();
    QTest::keyClick(appearance.opacitySlider(), Qt::Key_Home);
    EXPECT_EQ(appearance.opacityValue()->text(), QStringLiteral("0%"));
    // state() and saved() are both compared, since a value could change in memory without reaching
    // the file.
    EXPECT_EQ(state().barOpacity, std::optional<double>(0.0));
    EXPECT_EQ(saved().barOpacity, std::optional<double>(0.0));
    QTest::keyClick(appearance.opacitySlider(), Qt::Key_End);
    EXPECT_EQ(appearance.opacityValue()->text(), QStringLiteral("100%"));
    EXPECT_EQ(saved().barOpacity, std::optional<double>(1.0));
}

TEST_F(AppearanceTest, SlidersStoreEveryValueWhileTheyAreDragged) {
    start();
    AppearanceCard& appearance = openAppearance();
    Slider* slider = appearance.iconSizeSlider();
    const int y = slider->height() / 2;
    // Half a knob from the left edge is where the knob's centre sits at the minimum, so the press
    // alone already picks 18, the smallest size.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(Slider::knob / 2, y));
    EXPECT_EQ(saved().iconSize, std::optional<double>(18.0));
    EXPECT_EQ(appearance.iconSizeValue()->text(), QStringLiteral("18 pt"));
    // Counted after the press, which stores a value itself; the comparison below therefore sees
    // only writes caused by the move.
    const int writes = files.writes;
    // The middle of the track is halfway between 18 and 42: 18 + 24 / 2 = 30.
    QTest::mouseMove(slider, QPoint(slider->width() / 2, y));
    EXPECT_GT(files.writes, writes) << "the size is stored before the button is released";
    EXPECT_EQ(saved().iconSize, std::optional<double>(30.0));
    // The pointer goes 40 pixels beyond the right edge. The value has to stop at the maximum of 42
    // instead of growing with the distance.
    QTest::mouseMove(slider, QPoint(slider->width() + 40, y));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width() + 40, y));
    EXPECT_EQ(saved().iconSize, std::optional<double>(42.0));
    EXPECT_EQ(appearance.iconSizeValue()->text(), QStringLiteral("42 pt"));
}

// Scrolling the page past a slider leaves it alone; once clicked or tabbed to, it takes the wheel.
TEST_F(AppearanceTest, TheWheelScrollsThePageUntilASliderHasFocus) {
    start();
    AppearanceCard& appearance = openAppearance();
    QScrollBar* page = screen().scroller()->verticalScrollBar();
    // On a page that fits its window the wheel could not scroll anything, and the checks in the
    // loop would fail for the wrong reason.
    ASSERT_GT(page->maximum(), 0) << "the card is taller than the window";
    for (Slider* slider : {appearance.iconSizeSlider(), appearance.opacitySlider()}) {
        // Back to the top for each slider, so that a position above 0 afterwards comes from this
        // slider's wheel step and not from the previous round.
        page->setValue(0);
        const int value = slider->value();
        const int writes = files.writes;
        testing_support::wheelOver(*slider, -1);
        EXPECT_EQ(slider->value(), value);
        EXPECT_EQ(files.writes, writes) << "nothing saved";
        EXPECT_GT(page->value(), 0) << "the page scrolled instead";
        // With Qt::WheelFocus the first wheel step would give the slider focus and the next one
        // would change its value, even though the user only meant to scroll.
        EXPECT_NE(slider->focusPolicy(), Qt::WheelFocus) << "the wheel gives no focus";
    }
    // Taken before the click, because a click on the track changes the value as well as the focus.
    const double opacity = themes::barOpacity(state());
    // The middle of a track from 0 to 100 lies near 50. That is well away from the default 97, so
    // the change is visible, and it leaves room for the wheel step up that follows.
    QTest::mouseClick(appearance.opacitySlider(), Qt::LeftButton, {},
                      QPoint(appearance.opacitySlider()->width() / 2, Slider::knob / 2));
    EXPECT_TRUE(appearance.opacitySlider()->hasFocus()) << "a click gives focus";
    const int clicked = appearance.opacitySlider()->value();
    EXPECT_NE(themes::barOpacity(state()), opacity);
    page->setValue(0);
    // The same helper as before, now on a focused slider: the step goes to the value, measured
    // against where the click left it.
    testing_support::wheelOver(*appearance.opacitySlider(), 1);
    EXPECT_GT(appearance.opacitySlider()->value(), clicked);
    EXPECT_EQ(page->value(), 0);
}

// The two text helpers are static, so this is a plain TEST without a settings window. Sizes are
// cut, so 32.7 gives 32 and not 33. Opacities are rounded to whole percent: 0.994 is 99.4 and
// gives 99, while 0.125 is exactly 12.5 and gives 13, where rounding halves to even would give 12.
TEST(AppearanceTexts, SizeDropsItsFractionAndOpacityRoundsHalvesAway) {
    EXPECT_EQ(AppearanceCard::iconSizeText(32.7), QStringLiteral("32 pt"));
    EXPECT_EQ(AppearanceCard::iconSizeText(18), QStringLiteral("18 pt"));
    EXPECT_EQ(AppearanceCard::opacityText(0.97), QStringLiteral("97%"));
    EXPECT_EQ(AppearanceCard::opacityText(0.125), QStringLiteral("13%"));
    EXPECT_EQ(AppearanceCard::opacityText(0.994), QStringLiteral("99%"));
    EXPECT_EQ(AppearanceCard::opacityText(0), QStringLiteral("0%"));
}

// The same rules seen through the widgets: 32.7 shows as 32 pt, and 0.505, or 50.5 percent, shows
// as 51%.
TEST_F(AppearanceTest, StoredFractionalSizeShowsWithoutItsFraction) {
    OrvaneState custom;
    custom.iconSize = 32.7;
    custom.barOpacity = 0.505;
    start(custom);
    AppearanceCard& appearance = openAppearance();
    EXPECT_EQ(appearance.iconSizeValue()->text(), QStringLiteral("32 pt"));
    EXPECT_EQ(appearance.opacityValue()->text(), QStringLiteral("51%"));
    // If filling the slider were taken for a user's change, the stored 32.7 could be replaced by a
    // whole number merely because the page was opened.
    EXPECT_EQ(files.writes, 0) << "showing a stored value does not write it back";
}

TEST_F(AppearanceTest, TogglesAndEdgeWriteThroughTheStore) {
    start();
    AppearanceCard& appearance = openAppearance();
    // The battery indicator is on by default, so one click turns it off.
    click(appearance.batteryToggle());
    EXPECT_FALSE(saved().showBattery);
    EXPECT_FALSE(appearance.batteryToggle()->isChecked());

    // Segment 2 is Left. The picker is exclusive, so choosing it must also release segment 0, the
    // default Bottom.
    click(appearance.edgePicker()->segment(2));
    EXPECT_EQ(saved().edge, "Left");
    EXPECT_EQ(appearance.edgePicker()->selected(), QStringLiteral("Left"));
    EXPECT_TRUE(appearance.edgePicker()->segment(2)->isChecked());
    EXPECT_FALSE(appearance.edgePicker()->segment(0)->isChecked());

    // An edge chosen elsewhere (the taskbar's menu) shows at once.
    themes::edge(store(), "Top");
    // Nothing on the card was clicked for this change. The picker has to follow the store, not
    // just remember its own last click.
    EXPECT_EQ(appearance.edgePicker()->selected(), QStringLiteral("Top"));
    EXPECT_TRUE(appearance.edgePicker()->segment(1)->isChecked());
    // An edge that names no segment selects none.
    themes::edge(store(), "bottom");
    // Matching is by exact text, so the lower-case name is not taken for Bottom, and the picker
    // does not fall back to the default edge either.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(appearance.edgePicker()->segment(i)->isChecked());
}

// With the guard off there is nothing to report or to ask for, so the status widgets are hidden
// whether or not the session is trusted. Turning it on again must bring back the face that fits
// the session.
TEST_P(TrustTest, GuardOffHidesTheStatusLineEntirely) {
    const bool session = GetParam();
    trusted = session;
    start();
    AppearanceCard& appearance = openAppearance();
    click(appearance.guardToggle());
    // An explicit false is stored, because an unset value means the guard is on, as the default
    // test shows.
    EXPECT_EQ(saved().windowGuard, std::optional<bool>(false));
    EXPECT_FALSE(appearance.guardToggle()->isChecked());
    EXPECT_FALSE(shown(appearance.guardEnabledLine()));
    EXPECT_FALSE(shown(appearance.enableButton()));
    EXPECT_FALSE(shown(appearance.permissionNote()));
    click(appearance.guardToggle());
    EXPECT_EQ(shown(appearance.guardEnabledLine()), session);
    EXPECT_EQ(shown(appearance.enableButton()), !session);
}

// Under Wayland no permission can let the keeper work: the card says why and asks for nothing.
TEST_F(AppearanceTest, AWaylandSessionSaysWhyTheGuardCannotWorkAndOffersNoRequest) {
    // Both flags matter. With trusted alone false the card would offer the enable button;
    // permissionPossible being false replaces that offer with the explanation.
    trusted = false;
    permissionPossible = false;
    start();
    AppearanceCard& appearance = openAppearance();
    EXPECT_TRUE(shown(appearance.guardUnavailableLine()));
    EXPECT_EQ(appearance.guardUnavailableLine()->accessibleName(),
              QStringLiteral("Window boundary unavailable: Wayland lets no app move other apps' "
                             "windows"));
    EXPECT_FALSE(shown(appearance.guardEnabledLine()));
    EXPECT_FALSE(shown(appearance.enableButton()));
    EXPECT_FALSE(shown(appearance.permissionNote()));

    // The explanation follows the toggle like the other status lines: hidden while the guard is
    // off, back when it is on.
    click(appearance.guardToggle());
    EXPECT_FALSE(shown(appearance.guardUnavailableLine()));
    click(appearance.guardToggle());
    EXPECT_TRUE(shown(appearance.guardUnavailableLine()));
    // Checked last, so it covers opening the card as well as switching the guard off and on.
    EXPECT_EQ(permissionRequests, 0);
}

TEST_F(AppearanceTest, EnableAccessibilityAsksForThePermissionAndShowsTheAnswer) {
    trusted = false;
    start();
    AppearanceCard& appearance = openAppearance();
    // Changed only once the card is open. Had it been true earlier, the enable button would be
    // hidden and there would be nothing to click.
    trusted = true;  // the user grants it in the prompt
    click(appearance.enableButton());
    // One click makes one request, and the card then shows the new answer without being reopened.
    EXPECT_EQ(permissionRequests, 1);
    EXPECT_TRUE(shown(appearance.guardEnabledLine()));
    EXPECT_FALSE(shown(appearance.enableButton()));
    EXPECT_FALSE(shown(appearance.permissionNote()));
}

TEST_F(AppearanceTest, ResetColorsBringsBackTheDefaultsAndKeepsTheSize) {
    start();
    // Values go straight into the store before the card opens. Size and opacity are changed too,
    // so that the end of the test can show what the reset leaves alone.
    themes::setPopupTheme(store(), ThemeRGB{0.9, 0.8, 0.1});
    themes::setPanelTheme(store(), ThemeRGB{0.95, 0.95, 0.97});
    themes::setAccentTheme(store(), ThemeRGB{0.1, 0.2, 0.5});
    themes::setIconSize(store(), 40);
    themes::setBarOpacity(store(), 0.5);
    AppearanceCard& appearance = openAppearance();
    ColorAppearance& colors = *appearance.colors();
    EXPECT_EQ(colors.popupWell()->color(), style::qColor(ThemeRGB{0.9, 0.8, 0.1}));
    EXPECT_EQ(colors.panelPreview()->color(), (ThemeRGB{0.95, 0.95, 0.97}));
    // Preview text follows the brightness of its background: black on this nearly white panel,
    // white on the dark defaults after the reset.
    EXPECT_EQ(colors.panelPreview()->textColor(), QColor(Qt::black));

    ASSERT_EQ(colors.resetButton()->text(), QStringLiteral("Reset colors to defaults"));
    click(colors.resetButton());
    EXPECT_EQ(colors.popupWell()->color(), style::qColor(themes::defaultPopup));
    EXPECT_EQ(colors.panelWell()->color(), style::qColor(themes::defaultPanel));
    EXPECT_EQ(colors.accentWell()->color(), style::qColor(themes::defaultAccent));
    EXPECT_EQ(colors.popupPreview()->color(), themes::defaultPopup);
    EXPECT_EQ(colors.panelPreview()->color(), themes::defaultPanel);
    EXPECT_EQ(colors.popupPreview()->textColor(), QColor(Qt::white));
    EXPECT_EQ(colors.panelPreview()->textColor(), QColor(Qt::white));
    // The reset removes the stored colours instead of writing the defaults in their place, so the
    // optionals are empty while the wells show the default colours.
    EXPECT_FALSE(saved().popupColor.has_value());
    EXPECT_FALSE(saved().panelColor.has_value());
    EXPECT_FALSE(saved().panelAccent.has_value());
    EXPECT_EQ(appearance.iconSizeValue()->text(), QStringLiteral("40 pt"));
    EXPECT_EQ(appearance.opacityValue()->text(), QStringLiteral("50%"));
    EXPECT_EQ(saved().iconSize, std::optional<double>(40.0));
}

TEST_F(AppearanceTest, ColorEditorShowsItsTextsExactly) {
    start();
    ColorAppearance& colors = *openAppearance().colors();
    EXPECT_EQ(colors.popupWell()->text(), QStringLiteral("Popup menu background"));
    EXPECT_EQ(colors.panelWell()->text(), QStringLiteral("Settings & launcher background"));
    EXPECT_EQ(colors.accentWell()->text(), QStringLiteral("Selected tab & accent"));
    QStringList lines;
    // The preview's labels are looked up by type and gathered first, so the checks do not depend
    // on their order.
    for (const QLabel* label : colors.popupPreview()->findChildren<QLabel*>())
        lines << label->text();
    EXPECT_TRUE(lines.contains(QStringLiteral("App group")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Open applications")));
    bool websites = false;
    // This entry is found by its accessible name, and among all child widgets, so it need not be a
    // QLabel holding the whole text.
    for (const QWidget* line : colors.popupPreview()->findChildren<QWidget*>())
        websites |= line->accessibleName() == QStringLiteral("🌐   Websites");
    EXPECT_TRUE(websites);
    EXPECT_EQ(colors.accentChip()->text(), QStringLiteral("Appearance"));
    // The chip's text is black on the light default accent.
    EXPECT_EQ(colors.accentChip()->palette().color(QPalette::WindowText), QColor(Qt::black));
    bool caption = false;
    for (const QLabel* label : colors.findChildren<QLabel*>())
        caption |= label->text() ==
                   QStringLiteral("Colors save automatically. The Pivlo theme stays purple.");
    EXPECT_TRUE(caption);
}

// A binding joins a colour well, which speaks QColor, to a getter and a setter that speak
// ThemeRGB. Here a local variable takes the place of the store, and sets counts the setter calls,
// so a dropped colour can be told from one stored with an unchanged value.
TEST_F(AppearanceTest, ColorBindingStoresConvertibleColorsAndDropsTheRest) {
    start();
    ThemeRGB stored = themes::defaultPanel;
    int sets = 0;
    const ColorBinding binding = ColorAppearance::binding([&] { return stored; },
                                                          [&](const ThemeRGB& rgb) {
                                                              stored = rgb;
                                                              ++sets;
                                                          });
    EXPECT_EQ(binding.read(), style::qColor(themes::defaultPanel));
    EXPECT_EQ(binding.read().alphaF(), 1.0f);

    binding.write(QColor());  // no sRGB form
    EXPECT_EQ(sets, 0);
    EXPECT_EQ(stored, themes::defaultPanel);

    // A colour in another model is converted; its opacity is dropped.
    binding.write(QColor::fromHsvF(0, 1, 1, 0.25f));
    // Hue 0 with full saturation and value is pure red, hence 1, 0, 0. ThemeRGB has no opacity, so
    // the 0.25 is lost and the colour reads back opaque.
    EXPECT_EQ(sets, 1);
    EXPECT_EQ(stored, (ThemeRGB{1, 0, 0}));
    EXPECT_EQ(binding.read().alphaF(), 1.0f);
}

// Covers both ways out of the chooser: the accent well is cancelled, the popup well is accepted.
// In both, colours are stored while the dialog is still open, so cancelling has to undo a save
// that has already happened.
TEST_F(AppearanceTest, ChooserStoresTheColorWhileChoosingAndCancelPutsItBack) {
    start();
    ColorAppearance& colors = *openAppearance().colors();
    click(colors.accentWell());
    QColorDialog* chooser = colors.accentWell()->chooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_FALSE(chooser->testOption(QColorDialog::ShowAlphaChannel));
    // The chooser works in 8-bit channels.
    EXPECT_EQ(chooser->currentColor().rgb(), style::qColor(themes::defaultAccent).rgb());

    // Changes the chooser's current colour without accepting it. The file, the well and the tabs
    // must all have it before the dialog closes.
    chooser->setCurrentColor(QColor(0, 0, 255));
    EXPECT_EQ(saved().panelAccent, (std::optional<ThemeRGB>(ThemeRGB{0, 0, 1})));
    EXPECT_EQ(colors.accentWell()->color(), QColor(0, 0, 255));
    EXPECT_EQ(screen().tabs()->accent(), (ThemeRGB{0, 0, 1})) << "the tabs follow at once";

    chooser->reject();
    // Lets work queued by the closing dialog run before the result is checked.
    QApplication::processEvents();
    EXPECT_EQ(colors.accentWell()->color(), style::qColor(themes::defaultAccent));
    // After a cancel the accent is stored explicitly, even though it was unset before, unlike
    // after a reset. It must equal the default in full precision, so it cannot have been read back
    // from the chooser's 8-bit channels.
    EXPECT_EQ(saved().panelAccent, std::optional<ThemeRGB>(themes::defaultAccent))
        << "the colour it opened with, exactly";

    click(colors.popupWell());
    ASSERT_NE(colors.popupWell()->chooser(), nullptr);
    colors.popupWell()->chooser()->setCurrentColor(QColor(255, 255, 255));
    colors.popupWell()->chooser()->accept();
    QApplication::processEvents();
    EXPECT_EQ(saved().popupColor, (std::optional<ThemeRGB>(ThemeRGB{1, 1, 1})));
    EXPECT_EQ(colors.popupPreview()->textColor(), QColor(Qt::black));
}

// Every control shows the stored value again after a refused save: a blocked store refuses all
// saves silently (its error is the load failure), a full disk says why.
class FailedSaveTest : public AppearanceTest, public ::testing::WithParamInterface<bool> {};

// Runs the same series of changes against both kinds of refusal. The controls must end up where
// the store is, not where the user moved them; only the error text and the write count are checked
// separately.
TEST_P(FailedSaveTest, ShowsTheErrorAndKeepsEveryControlAtTheStoredValue) {
    const bool blocked = GetParam();
    if (blocked) {
        startBlocked();
    } else {
        start();
        // Writes start failing only after a normal start, so this case has a loaded state and no
        // read problem.
        failWrites();
    }
    AppearanceCard& appearance = openAppearance();
    // Both snapshots are taken after the page is open and before the first change, so they
    // describe the state the refused saves must leave behind.
    const int writes = files.writes;
    const OrvaneState before = state();

    click(appearance.batteryToggle());
    click(appearance.guardToggle());
    click(appearance.edgePicker()->segment(3));
    QTest::keyClick(appearance.opacitySlider(), Qt::Key_Home);
    QTest::keyClick(appearance.iconSizeSlider(), Qt::Key_End);
    // Goes through the well's own binding, the route a chosen colour takes, without opening a
    // chooser.
    appearance.colors()->panelWell()->binding().write(QColor(Qt::white));
    click(appearance.colors()->resetButton());

    EXPECT_TRUE(appearance.batteryToggle()->isChecked());
    EXPECT_TRUE(appearance.guardToggle()->isChecked());
    // The guard's status must also come back, since switching the guard off would have hidden it.
    EXPECT_TRUE(shown(appearance.guardEnabledLine()));
    EXPECT_EQ(appearance.edgePicker()->selected(), QStringLiteral("Bottom"));
    EXPECT_TRUE(appearance.edgePicker()->segment(0)->isChecked());
    EXPECT_FALSE(appearance.edgePicker()->segment(3)->isChecked());
    EXPECT_EQ(appearance.opacitySlider()->value(), 97);
    EXPECT_EQ(appearance.opacityValue()->text(), QStringLiteral("97%"));
    EXPECT_EQ(appearance.iconSizeSlider()->value(), 32);
    EXPECT_EQ(appearance.iconSizeValue()->text(), QStringLiteral("32 pt"));
    EXPECT_EQ(appearance.colors()->panelWell()->color(), style::qColor(themes::defaultPanel));
    EXPECT_EQ(appearance.colors()->panelPreview()->color(), themes::defaultPanel);
    EXPECT_EQ(state(), before);

    QLabel* error = screen().errorLine();
    EXPECT_TRUE(shown(error));
    if (blocked) {
        // A blocked store must not touch the file at all, whatever the user tries.
        EXPECT_EQ(files.writes, writes);
        // The text as it stands, and under it what the reader found.
        ASSERT_FALSE(store().readProblem().empty());
        EXPECT_EQ(error->text(), QString::fromLatin1(OrvaneStore::readFailure) + '\n' +
                                     QString::fromStdString(store().readProblem()));
    } else {
        EXPECT_EQ(error->text(), QStringLiteral("Could not save: the disk is full"));
    }
    // Orange, on this dark scheme.
    EXPECT_EQ(error->palette().color(QPalette::WindowText),
              style::namedColor(style::NamedColor::orange, false));
}

// The flag passed here is the test's blocked: true starts with an unreadable store, false with a
// disk that refuses writes.
INSTANTIATE_TEST_SUITE_P(BlockedOrFull, FailedSaveTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Blocked" : "DiskFull"; });

}  // namespace
}  // namespace orvane
