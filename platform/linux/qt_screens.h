// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "platform/screens.h"

class QScreen;

namespace orvane::platform {

// The screens as Qt sees them: the primary screen's geometry() and availableGeometry(), in Qt's
// device-independent pixels with a top-left origin. Create it after the QGuiApplication.
class QtScreens final : public QObject, public Screens {
    Q_OBJECT

  public:
    QtScreens();
    QtScreens(const QtScreens&) = delete;
    QtScreens& operator=(const QtScreens&) = delete;
    QtScreens(QtScreens&&) = delete;
    QtScreens& operator=(QtScreens&&) = delete;
    ~QtScreens() override;

    std::optional<ScreenFrames> primary() const override;
    Subscription onChange(std::function<void()> changed) override;

  private:
    void watch(QScreen* screen);
    void notify();

    std::vector<std::weak_ptr<std::function<void()>>> observers_;
};

}  // namespace orvane::platform
