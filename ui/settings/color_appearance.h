// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>

#include "core/observable.h"
#include "core/records.h"
#include "ui/settings/color_well.h"

class QLabel;
class QPushButton;

namespace orvane {

class OrvaneStore;
class PreviewCard;

// The colour editor of the appearance card: a picker for each of the three theme colours, a
// live preview of a popup and of a settings window in them, and the way back to the defaults.
// It keeps nothing of its own: the pickers and the preview show the store's colours.
class ColorAppearance : public QWidget {
    Q_OBJECT

  public:
    static constexpr const char* heading = "Menu and window colors";
    static constexpr const char* popupLabel = "Popup menu background";
    static constexpr const char* panelLabel = "Settings & launcher background";
    static constexpr const char* accentLabel = "Selected tab & accent";
    static constexpr const char* resetTitle = "Reset colors to defaults";
    static constexpr const char* caption =
        "Colors save automatically. The Pivlo theme stays purple.";

    explicit ColorAppearance(OrvaneStore& store, QWidget* parent = nullptr);
    ~ColorAppearance() override;

    // Turns a colour reader and writer of the store into a two-way binding for a picker.
    static ColorBinding binding(std::function<ThemeRGB()> get,
                                std::function<void(const ThemeRGB&)> set);

    ColorWell* popupWell() const { return popupWell_; }
    ColorWell* panelWell() const { return panelWell_; }
    ColorWell* accentWell() const { return accentWell_; }
    PreviewCard* popupPreview() const { return popupPreview_; }
    PreviewCard* panelPreview() const { return panelPreview_; }
    QLabel* accentChip() const { return chip_; }
    QPushButton* resetButton() const { return reset_; }

    // Shows the store's colours again.
    void refresh();

  private:
    OrvaneStore& store_;
    ColorWell* popupWell_;
    ColorWell* panelWell_;
    ColorWell* accentWell_;
    PreviewCard* popupPreview_;
    PreviewCard* panelPreview_;
    QLabel* chip_;
    QPushButton* reset_;
    Subscription state_;
};

// A sample card of the preview: lines on a colour in a rounded rectangle, the text black on a
// light colour and white otherwise.
class PreviewCard : public QWidget {
    Q_OBJECT

  public:
    static constexpr int padding = 12;
    static constexpr int spacing = 5;
    static constexpr double radius = 8;

    explicit PreviewCard(QWidget* parent = nullptr);

    void addLine(QWidget* line);
    void setColor(const ThemeRGB& color);
    const ThemeRGB& color() const { return color_; }
    QColor textColor() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ThemeRGB color_;
};

}  // namespace orvane
