#include "platform/linux/x11_input.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>

#include "tests/platform/desktop_session.h"
#include "tests/platform/x11_test_support.h"

namespace orvane::platform {
namespace {

using orvane::testing::eventually;
using orvane::testing::xdotool;

TEST(X11Input, IdleTimeRestartsWithInputAndGrowsWithout) {
    ORVANE_REQUIRE_DESKTOP();
    X11Input input;
    // Two places, so that the pointer really moves wherever it was.
    ASSERT_TRUE(xdotool({"mousemove", "1300", "850"}));
    ASSERT_TRUE(xdotool({"mousemove", "1310", "860"}));
    const double afterMove = input.secondsSinceLastInput();
    EXPECT_LT(afterMove, 1.0);
    EXPECT_GE(afterMove, 0.0);
    EXPECT_TRUE(eventually([&] { return input.secondsSinceLastInput() >= afterMove + 1.0; }))
        << "idle time stayed near " << input.secondsSinceLastInput();
    ASSERT_TRUE(xdotool({"mousemove", "1300", "850"}));
    EXPECT_LT(input.secondsSinceLastInput(), 1.0);
}

TEST(X11Input, ButtonsFollowThePointer) {
    ORVANE_REQUIRE_DESKTOP();
    X11Input input;
    EXPECT_FALSE(input.mouseButtons().left);
    EXPECT_FALSE(input.mouseButtons().right);

    // The left button over the bare desktop, where openbox binds nothing to it.
    ASSERT_TRUE(xdotool({"mousemove", "1420", "880"}));
    ASSERT_TRUE(xdotool({"mousedown", "1"}));
    EXPECT_TRUE(eventually([&] { return input.mouseButtons().left; }));
    EXPECT_FALSE(input.mouseButtons().right);
    ASSERT_TRUE(xdotool({"mouseup", "1"}));
    EXPECT_TRUE(eventually([&] { return !input.mouseButtons().left; }));

    // The right button over a window of this test: on the desktop it would open openbox's menu.
    QWidget target;
    target.setGeometry(200, 200, 300, 200);
    target.show();
    ASSERT_TRUE(
        eventually([&] { return target.isVisible() && target.windowHandle()->isExposed(); }));
    const QPoint centre = target.mapToGlobal(target.rect().center());
    ASSERT_TRUE(xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y())}));
    ASSERT_TRUE(xdotool({"mousedown", "3"}));
    EXPECT_TRUE(eventually([&] { return input.mouseButtons().right; }));
    EXPECT_FALSE(input.mouseButtons().left);
    ASSERT_TRUE(xdotool({"mouseup", "3"}));
    EXPECT_TRUE(eventually([&] { return !input.mouseButtons().right; }));
}

}  // namespace
}  // namespace orvane::platform
