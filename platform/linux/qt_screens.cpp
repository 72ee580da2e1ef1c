// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt_screens.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <algorithm>

namespace orvane::platform {

namespace {

// Reports the primary screen's frames on request and tells observers when the screen layout may
// have changed. Qt's signals for added, removed, primary and resized screens all lead to notify(),
// which carries no details, so observers call primary() again. One change to the desktop can
// notify several times.
Rect rectOf(const QRect& rect) {
    return {static_cast<double>(rect.x()), static_cast<double>(rect.y()),
            static_cast<double>(rect.width()), static_cast<double>(rect.height())};
}

}  // namespace

QtScreens::QtScreens() {
    // Without an application nothing is connected, and primary() returns nothing.
    if (!qGuiApp)
        return;
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    // Screens that appear later need their own geometry connections before observers hear of them.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        notify();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &QtScreens::notify);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &QtScreens::notify);
}

QtScreens::~QtScreens() = default;

void QtScreens::watch(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, &QtScreens::notify);
    connect(screen, &QScreen::availableGeometryChanged, this, &QtScreens::notify);
}

std::optional<ScreenFrames> QtScreens::primary() const {
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen)
        return std::nullopt;
    return ScreenFrames{rectOf(screen->geometry()), rectOf(screen->availableGeometry())};
}

Subscription QtScreens::onChange(std::function<void()> changed) {
    // The list keeps only a weak reference; the owning one goes to the returned Subscription.
    // Expired entries are swept out at each new subscription.
    auto slot = std::make_shared<std::function<void()>>(std::move(changed));
    std::erase_if(observers_, [](const auto& weak) { return weak.expired(); });
    observers_.push_back(slot);
    return Subscription(std::move(slot));
}

void QtScreens::notify() {
    // A snapshot, so an observer may subscribe or unsubscribe while being called.
    const auto snapshot = observers_;
    for (const auto& weak : snapshot) {
        // The lock keeps the function alive through its call, even if the observer drops its
        // subscription there.
        if (const auto observer = weak.lock())
            (*observer)();
    }
}

}  // namespace orvane::platform
