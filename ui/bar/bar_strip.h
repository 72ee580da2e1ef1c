// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBoxLayout>
#include <QScrollArea>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/records.h"
#include "core/uuid.h"
#include "platform/applications.h"

namespace orvane {

class AppTile;
class ColoredPopup;
struct BarServices;

namespace bar {

class FaceButton;

// What the strip shows, in order: the groups, the pins (each marked when an app of that desktop
// entry runs), then the running apps that are not pinned.
struct StripGroup {
    Uuid id;
    std::string name;
    std::string symbol;
    std::vector<std::string> items;

    friend bool operator==(const StripGroup&, const StripGroup&) = default;
};

struct StripPin {
    std::string path;
    bool running = false;

    friend bool operator==(const StripPin&, const StripPin&) = default;
};

struct StripApp {
    std::int64_t processId = 0;
    std::optional<std::string> name;
    std::optional<std::string> desktopFilePath;
    std::string iconName;

    friend bool operator==(const StripApp&, const StripApp&) = default;
};

struct StripModel {
    bool vertical = false;
    double iconSize = 32;
    std::vector<StripGroup> groups;
    std::vector<StripPin> pins;
    std::vector<StripApp> apps;

    friend bool operator==(const StripModel&, const StripModel&) = default;
};

// An app without a desktop entry is always listed, and never lights a pin.
StripModel stripModel(const OrvaneState& state, bool vertical, double iconSize,
                      const std::vector<std::string>& pins,
                      const std::vector<platform::RunningApp>& running);

// The scrolling run of groups, pinned tiles and running tiles. It keeps the widget of every
// entry that is still shown (groups by id, pins by their text, running apps by process id), so
// a change elsewhere in the strip neither rebuilds a tile nor closes an open group popup.
class BarStrip : public QScrollArea {
  public:
    explicit BarStrip(BarServices& services, QWidget* parent = nullptr);

    // Shows the model; nothing happens when it is what is shown. Returns whether it was not.
    bool show(const StripModel& model);
    const StripModel& model() const { return model_; }

    // How often the tiles were laid out anew, and how many tile widgets were made so far.
    int rebuilds() const { return rebuilds_; }
    int created() const { return created_; }

    // The entries' widgets in the order shown.
    std::vector<QWidget*> tiles() const;
    ColoredPopup* groupPopup(const Uuid& id) const;
    FaceButton* pinnedTile(const std::string& path) const;
    FaceButton* runningTile(std::int64_t processId) const;
    AppTile* appTile(QWidget* tile) const;

  protected:
    void wheelEvent(QWheelEvent* event) override;

  private:
    enum class Kind { group, pin, app };
    struct Entry {
        Kind kind;
        QWidget* widget;
        StripGroup group;
        StripPin pin;
        StripApp app;
    };

    void orient(bool vertical);
    QWidget* makeGroup(const StripGroup& group);
    QWidget* makePin(const StripPin& pin);
    QWidget* makeApp(const StripApp& app);
    QIcon appIcon(const StripApp& app) const;
    // A context menu of one entry.
    void giveMenu(FaceButton& button, const QString& title, std::function<void()> action);

    BarServices& services_;
    QWidget* content_;
    QBoxLayout* layout_;
    StripModel model_;
    bool shownOnce_ = false;
    std::vector<Entry> entries_;
    int rebuilds_ = 0;
    int created_ = 0;
};

}  // namespace bar
}  // namespace orvane
