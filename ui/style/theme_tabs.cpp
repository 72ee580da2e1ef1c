// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/theme_tabs.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include "ui/style/colors.h"
#include "ui/style/shapes.h"
#include "ui/style/typography.h"

namespace orvane {
namespace {

// One tab: the choice in 13-point semibold, 8 points above and below. Checked means selected,
// which is also what accessibility reports as the "selected" trait.
class ThemeTab : public QAbstractButton {
  public:
    ThemeTab(const QString& choice, QWidget* parent) : QAbstractButton(parent) {
        setText(choice);
        setAccessibleName(choice);
        setCheckable(true);
        // Auto-exclusive siblings would manage each other's checked state. Here refresh alone
        // decides it, and it may leave no tab checked.
        setAutoExclusive(false);
        setFocusPolicy(Qt::TabFocus);
        setFont(style::systemFont(13, QFont::DemiBold));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // Each tab receives the same pair, selected or not; paintEvent uses them only while the tab is
    // checked and otherwise takes the palette's primary colour.
    void setLook(const QColor& fill, const QColor& text) {
        if (fill_ == fill && text_ == text)
            return;
        fill_ = fill;
        text_ = text;
        update();
    }

    // Padding is added on both sides of each dimension: text 60 wide in a font 16 high gives 76 ×
    // 32. Since the text is drawn centred, the extra space becomes an even margin.
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(text()) + 2 * ThemeTabs::tabPadding,
                metrics.height() + 2 * ThemeTabs::tabPadding};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isChecked())
            painter.fillPath(style::continuousRect(QRectF(rect()), ThemeTabs::tabRadius), fill_);
        if (hasFocus()) {
            // On the accent face a ring of the accent would vanish; its text colour shows.
            painter.setPen(
                QPen(isChecked() ? style::withAlpha(text_, 0.85) : style::focusRing(palette()),
                     style::focusRingWidth));
            // The inset keeps the stroke from being cut off at the widget's edge. No brush is set
            // on the painter, so the path draws as an outline over the fill.
            painter.drawPath(
                style::continuousRect(QRectF(rect()).adjusted(1, 1, -1, -1), ThemeTabs::tabRadius));
        }
        painter.setPen(isChecked() ? text_ : style::primary(palette()));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }

    // A click selects; it never unchecks the selected tab.
    void nextCheckState() override {}

  private:
    QColor fill_;
    QColor text_;
};

}  // namespace

ThemeTabs::ThemeTabs(const QStringList& choices, const QString& selected, const ThemeRGB& accent,
                     QWidget* parent)
    : QWidget(parent), choices_(choices), selected_(selected), accent_(accent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(spacing);
    for (const QString& choice : choices_) {
        auto* button = new ThemeTab(choice, this);
        // The choice is captured by value because the loop's reference does not outlive the
        // constructor. Clicking the selected tab reaches setSelected too, which returns without a
        // signal.
        connect(button, &QAbstractButton::clicked, this, [this, choice] { setSelected(choice); });
        row->addWidget(button, 1, Qt::AlignVCenter);
        // Buttons are stored in the order of the choices; refresh and tab rely on equal indexes in
        // both lists.
        tabs_.push_back(button);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    refresh();
}

// An index outside the list, negative ones included, gives null.
QAbstractButton* ThemeTabs::tab(int index) const {
    return index >= 0 && index < static_cast<int>(tabs_.size()) ? tabs_[index] : nullptr;
}

// The new value is stored and shown before the signal goes out, so a slot that reads selected()
// sees it, and one that sets the same value again stops at the comparison. A choice outside the
// list is still stored and emitted, with no tab checked.
void ThemeTabs::setSelected(const QString& choice) {
    if (choice == selected_)
        return;
    selected_ = choice;
    refresh();
    emit selectedChanged(selected_);
}

void ThemeTabs::setAccent(const ThemeRGB& accent) {
    if (accent == accent_)
        return;
    accent_ = accent;
    refresh();
}

// Works from the stored selection and accent, so it can be repeated freely. setChecked does not
// emit clicked, so this never leads back into setSelected. Equal strings among the choices would
// be checked together.
void ThemeTabs::refresh() {
    const QColor fill = style::qColor(accent_);
    const QColor text = style::textColor(accent_);
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        // The cast holds because the constructor is the only place that fills the list, and it
        // adds nothing but ThemeTab objects.
        auto* tab = static_cast<ThemeTab*>(tabs_[i]);
        tab->setChecked(choices_[static_cast<int>(i)] == selected_);
        tab->setLook(fill, text);
    }
}

// A parent paints before its children, so the track lies beneath the tabs and shows through the
// unchecked ones, which fill no background.
void ThemeTabs::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(style::continuousRect(QRectF(rect()), trackRadius),
                     style::withAlpha(style::primary(palette()), 0.08));
}

}  // namespace orvane
