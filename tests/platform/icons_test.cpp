// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/icons.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QPixmap>

#include "tests/platform/desktop_session.h"
#include "tests/platform/scratch_folder.h"

namespace orvane::platform {
namespace {

using orvane::testing::ScratchFolder;

// Both tests are needed: an icon can be non-null and still have no picture to give at the size
// asked for.
bool drawable(const QIcon& icon) {
    return !icon.isNull() && !icon.pixmap(32, 32).isNull();
}

// The fixture's session is a bare window manager: it names no icon theme, as many do.
class IconsTest : public ::testing::Test {
  protected:
    // The theme names and search paths are static state of QIcon, shared by the whole process, so
    // they are set before a test asks for an icon.
    void SetUp() override {
        ORVANE_REQUIRE_DESKTOP();
        setUpIconTheme();
    }

    ScratchFolder scratch;
    Icons icons;
};

TEST_F(IconsTest, UsesAdwaitaWhenTheSessionNamesNoTheme) {
    EXPECT_EQ(QIcon::themeName(), QStringLiteral("Adwaita"));
    EXPECT_EQ(QIcon::fallbackThemeName(), QStringLiteral("hicolor"));
    EXPECT_TRUE(QIcon::themeSearchPaths().contains(QStringLiteral("/usr/share/icons")));
    // The fallback paths serve icons that belong to no theme, such as the "openbox" picture looked
    // up in the next test.
    EXPECT_TRUE(QIcon::fallbackSearchPaths().contains(QStringLiteral("/usr/share/pixmaps")));
}

TEST_F(IconsTest, FindsThemeNamesPixmapsAndFiles) {
    EXPECT_TRUE(drawable(icons.named("utilities-terminal")));
    EXPECT_TRUE(drawable(icons.named("openbox"))) << "a picture in /usr/share/pixmaps";
    EXPECT_TRUE(drawable(icons.named("openbox.png"))) << "a file name given as the icon";
    // An unknown name, an empty one and an absolute path to no file all give a null icon, so the
    // caller can tell that nothing was found.
    EXPECT_TRUE(icons.named("orvane-no-such-icon").isNull());
    EXPECT_TRUE(icons.named("").isNull());
    EXPECT_TRUE(icons.named("/nonexistent/icon.png").isNull());
}

TEST_F(IconsTest, DrawsSvgIcons) {
    // The picture declares a size of 16 by 16, well below the 64 by 64 asked for at the end.
    const auto svg =
        scratch.write("dot.svg",
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
                      "<circle cx=\"8\" cy=\"8\" r=\"7\" fill=\"#7c3aed\"/></svg>\n");
    // An absolute path is accepted in place of an icon name.
    const QIcon icon = icons.named(svg.string());
    ASSERT_TRUE(drawable(icon)) << "Qt's SVG icon engine is missing (package libqt6svg6)";
    // Drawn from the vector, not scaled up from a small bitmap.
    EXPECT_EQ(icon.pixmap(64, 64).size(), QSize(64, 64));
}

TEST_F(IconsTest, GivesAnEntryItsIconOrTheProgramIcon) {
    EXPECT_TRUE(drawable(icons.forEntry("/usr/share/applications/debian-xterm.desktop")));
    // The entry is valid but has no Icon key, so only the fallback can supply a picture.
    const auto plain =
        scratch.write("plain.desktop", "[Desktop Entry]\nType=Application\nName=Plain\n");
    const QIcon fallback = icons.forEntry(plain.string());
    EXPECT_TRUE(drawable(fallback));
    // The name shows which icon was chosen; being drawable alone would not tell the program icon
    // from any other.
    EXPECT_EQ(fallback.name(), QStringLiteral("application-x-executable"));
    EXPECT_EQ(icons.forPath(plain.string()).name(), QStringLiteral("application-x-executable"));
}

TEST_F(IconsTest, GivesFilesAndFoldersTheirTypesIcon) {
    const QIcon folder = icons.forPath(scratch.path().string());
    EXPECT_TRUE(drawable(folder));
    // Either name is right, since which of the two is found depends on the icons the theme has.
    EXPECT_TRUE(folder.name() == QStringLiteral("inode-directory") ||
                folder.name() == QStringLiteral("folder"))
        << folder.name().toStdString();
    EXPECT_TRUE(drawable(icons.forPath(scratch.write("notes.txt", "words\n").string())));
    // Unlike named(), which gives a null icon for a missing file, forPath() still has something to
    // draw.
    EXPECT_TRUE(drawable(icons.forPath("/nonexistent/file")));
}

}  // namespace
}  // namespace orvane::platform
