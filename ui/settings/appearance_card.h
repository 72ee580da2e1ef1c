// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "core/observable.h"
#include "core/records.h"
#include "ui/settings/settings_services.h"

class QLabel;
class QPushButton;

namespace orvane {

class ColorAppearance;
class Glass;
class OrvaneStore;
class SegmentedPicker;
class Slider;
class Toggle;

// The "Appearance" tab: the bar preferences, the colour editor, the window guard with the state
// of its permission, and the note about the dock. Every control writes through the store at once
// and then shows the stored value, so a refused save puts the control back where it was.
class AppearanceCard : public QWidget {
    Q_OBJECT

  public:
    static constexpr const char* batteryLabel = "Show battery indicator";
    static constexpr const char* edgeLabel = "Floating bar position";
    static constexpr const char* guardLabel = "Keep app windows clear of the taskbar";
    static constexpr const char* guardEnabled = "Window boundary enabled";
    static constexpr const char* guardUnavailable =
        "Window boundary unavailable: Wayland lets no app move other apps' windows";
    static constexpr const char* enableTitle = "Enable Accessibility…";
    static constexpr const char* permissionCaption =
        "This session does not let Orvane adjust other apps' windows. Overlapping windows are "
        "moved or resized after you release the mouse.";
    static constexpr const char* dockNote =
        "Orvane turns on your desktop dock's auto-hide while running. Use Restore Dock & Quit "
        "from the Orvane menu to restore it.";

    AppearanceCard(OrvaneStore& store, SettingsServices services, QWidget* parent = nullptr);
    ~AppearanceCard() override;

    // Shows the stored preferences, and asks again whether the permission is granted.
    void refresh();

    Toggle* batteryToggle() const { return battery_; }
    SegmentedPicker* edgePicker() const { return edge_; }
    Slider* iconSizeSlider() const { return iconSize_; }
    QLabel* iconSizeValue() const { return iconSizeValue_; }
    Slider* opacitySlider() const { return opacity_; }
    QLabel* opacityValue() const { return opacityValue_; }
    ColorAppearance* colors() const { return colors_; }
    Toggle* guardToggle() const { return guard_; }
    Toggle* loginToggle() const { return login_; }
    QWidget* guardEnabledLine() const { return enabledLine_; }
    QWidget* guardUnavailableLine() const { return unavailableLine_; }
    QPushButton* enableButton() const { return enable_; }
    QLabel* permissionNote() const { return permission_; }
    QLabel* note() const { return note_; }

    // The slider texts: the size without its fraction, the opacity as a rounded percentage.
    static QString iconSizeText(double points);
    static QString opacityText(double fraction);

  private:
    OrvaneStore& store_;
    SettingsServices services_;
    Toggle* battery_;
    SegmentedPicker* edge_;
    Slider* iconSize_;
    QLabel* iconSizeValue_;
    Slider* opacity_;
    QLabel* opacityValue_;
    ColorAppearance* colors_;
    Toggle* guard_;
    Toggle* login_ = nullptr;
    QWidget* enabledLine_;
    QWidget* unavailableLine_;
    QPushButton* enable_;
    QLabel* permission_;
    QLabel* note_;
    Subscription state_;
};

}  // namespace orvane
