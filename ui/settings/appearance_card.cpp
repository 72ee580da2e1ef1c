// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/appearance_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/store.h"
#include "features/themes.h"
#include "platform/autostart.h"
#include "ui/settings/color_appearance.h"
#include "ui/settings/segmented_picker.h"
#include "ui/settings/settings_look.h"
#include "ui/settings/slider.h"
#include "ui/settings/toggle.h"
#include "ui/style/colors.h"
#include "ui/style/divider.h"
#include "ui/style/glass.h"
#include "ui/style/push_button.h"
#include "ui/style/symbol_label.h"
#include "ui/style/text_label.h"
#include "ui/style/typography.h"

namespace orvane {
namespace {

using style::TextStyle;

// Builds the settings card for appearance and keeps its controls in step with the store. Each
// control's handler writes one value through the themes functions or a service and then calls
// refresh(), which reads everything back and sets all controls, value texts and the visibility of
// the guard's status lines. A store subscription calls the same refresh() for changes made
// elsewhere. Because refresh() also sets the sliders, it must keep their signals quiet, or showing
// a value would write it again.
constexpr int spacing = 15;
constexpr int valueWidth = 52;
constexpr int opacitySteps = 100;  // the slider moves in hundredths
constexpr double statusSymbolPoints = 15;
// These words are more than captions: the picked one is passed to themes::edge, and state.edge is
// used to select the segment, so a change in spelling changes the data.
constexpr const char* edges[] = {"Bottom", "Top", "Left", "Right"};

// The fixed width and right alignment keep the slider beside it from changing length as the number
// goes from, say, "9%" to "100%".
QLabel* valueField(QWidget* parent) {
    auto* field = new TextLabel(QString(), style::monospacedDigits(style::font(TextStyle::body)),
                                Tone::primary, parent);
    field->setFixedWidth(valueWidth);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return field;
}

// A label, the slider and its value, the label as wide as the other slider's.
QHBoxLayout* sliderRow(QLabel* label, Slider* slider, QLabel* value, int labelWidth) {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    label->setFixedWidth(labelWidth);
    row->addWidget(label, 0, Qt::AlignVCenter);
    row->addWidget(slider, 1, Qt::AlignVCenter);
    row->addWidget(value, 0, Qt::AlignVCenter);
    return row;
}

// A line in a colour of its own that follows the scheme: green for the enabled guard, orange
// where the session rules it out.
class StatusLine : public QWidget {
  public:
    StatusLine(const char* symbol, style::NamedColor color, const QString& text, QWidget* parent)
        : QWidget(parent),
          color_(color),
          symbol_(new SymbolLabel(symbol, statusSymbolPoints, this)),
          text_(new QLabel(text, this)) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(symbol_, 0, Qt::AlignVCenter);
        text_->setTextFormat(Qt::PlainText);
        text_->setFont(style::font(TextStyle::body));
        row->addWidget(text_, 0, Qt::AlignVCenter);
        row->addStretch(1);
        setAccessibleName(text);
        recolour();
    }

    QLabel* text() const { return text_; }

  protected:
    // A change of palette can mean a change between light and dark, so the line chooses its colour
    // again.
    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::PaletteChange)
            recolour();
    }

  private:
    // Reads the scheme from the line's own palette, not the label's, whose text colour is
    // overridden below. If the colour is already right, nothing is set again.
    void recolour() {
        const QColor shown = style::namedColor(color_, settings::lightScheme(palette()));
        if (symbol_->color() == shown)
            return;
        symbol_->setColor(shown);
        QPalette own = text_->palette();
        own.setColor(QPalette::WindowText, shown);
        text_->setPalette(own);
    }

    style::NamedColor color_;
    SymbolLabel* symbol_;
    QLabel* text_;
};

}  // namespace

// Drops the fraction and does not round: 47.9 reads "47 pt".
QString AppearanceCard::iconSizeText(double points) {
    return QString::number(static_cast<long long>(std::trunc(points))) + QStringLiteral(" pt");
}

// Rounds to the nearest whole percent: 0.856 reads "86%".
QString AppearanceCard::opacityText(double fraction) {
    return QString::number(std::lround(fraction * 100)) + QStringLiteral("%");
}

// Creates the controls from top to bottom and connects each one. Their values are not set here but
// by the refresh() at the end.
AppearanceCard::AppearanceCard(OrvaneStore& store, SettingsServices services, QWidget* parent)
    : QWidget(parent), store_(store), services_(std::move(services)) {
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    auto* card = new Glass(this);
    fill->addWidget(card);
    QVBoxLayout* column = card->column();
    column->setSpacing(spacing);

    battery_ = new Toggle(QString::fromLatin1(batteryLabel), card);
    // The signal is clicked and not toggled, since clicked comes from the user's action and not
    // from setChecked(). That is why refresh() can set the toggles without blocking signals.
    connect(battery_, &QAbstractButton::clicked, this, [this](bool on) {
        themes::battery(store_, on);
        refresh();
    });
    column->addWidget(battery_);

    std::vector<Segment> segments;
    for (const char* name : edges)
        segments.push_back({QString::fromLatin1(name), QString::fromLatin1(name), {}});
    edge_ = new SegmentedPicker(QString::fromLatin1(edgeLabel), std::move(segments),
                                SegmentedPicker::Placement::trailing, card);
    connect(edge_, &SegmentedPicker::picked, this, [this](const QString& name) {
        themes::edge(store_, name.toStdString());
        refresh();
    });
    column->addWidget(edge_);

    auto* sizeLabel = new TextLabel(QStringLiteral("Icon size"), style::font(TextStyle::body),
                                    Tone::primary, card);
    auto* opacityLabel = new TextLabel(QStringLiteral("Bar opacity"), style::font(TextStyle::body),
                                       Tone::primary, card);
    // Both labels get the width of the wider one, so the two sliders start at the same place and
    // are equally long.
    const int labelWidth =
        std::max(sizeLabel->sizeHint().width(), opacityLabel->sizeHint().width());
    iconSize_ = new Slider(static_cast<int>(themes::minIconSize),
                           static_cast<int>(themes::maxIconSize), card);
    iconSize_->setAccessibleName(sizeLabel->text());
    iconSizeValue_ = valueField(card);
    // Unlike clicked, valueChanged is also sent when code sets the value, which is why refresh()
    // blocks it.
    connect(iconSize_, &QSlider::valueChanged, this, [this](int points) {
        themes::setIconSize(store_, points);
        refresh();
    });
    column->addLayout(sliderRow(sizeLabel, iconSize_, iconSizeValue_, labelWidth));

    opacity_ = new Slider(0, opacitySteps, card);
    opacity_->setAccessibleName(opacityLabel->text());
    opacityValue_ = valueField(card);
    connect(opacity_, &QSlider::valueChanged, this, [this](int hundredths) {
        // The slider holds whole hundredths and the store a fraction: 85 is stored as 0.85.
        themes::setBarOpacity(store_, hundredths / static_cast<double>(opacitySteps));
        refresh();
    });
    column->addLayout(sliderRow(opacityLabel, opacity_, opacityValue_, labelWidth));

    column->addWidget(new Divider(Qt::Horizontal, card));
    colors_ = new ColorAppearance(store_, card);
    column->addWidget(colors_);
    column->addWidget(new Divider(Qt::Horizontal, card));

    guard_ = new Toggle(QString::fromLatin1(guardLabel), card);
    connect(guard_, &QAbstractButton::clicked, this, [this](bool on) {
        themes::setWindowGuard(store_, on);
        refresh();
    });
    column->addWidget(guard_);

    enabledLine_ = new StatusLine("checkmark.circle.fill", style::NamedColor::green,
                                  QString::fromLatin1(guardEnabled), card);
    column->addWidget(enabledLine_);
    unavailableLine_ = new StatusLine("exclamationmark.triangle.fill", style::NamedColor::orange,
                                      QString::fromLatin1(guardUnavailable), card);
    column->addWidget(unavailableLine_);
    auto* permission = new QVBoxLayout;
    permission->setSpacing(8);
    enable_ = new PushButton(QString::fromUtf8(enableTitle), ButtonLook::standard, card);
    connect(enable_, &QPushButton::clicked, this, [this] {
        // The callback is optional and calling an empty std::function would throw. The refresh
        // afterwards asks for the permission state again.
        if (services_.requestPermission)
            services_.requestPermission();
        refresh();
    });
    permission->addWidget(enable_, 0, Qt::AlignLeft);
    permission_ = settings::note(QString::fromLatin1(permissionCaption), card);
    permission->addWidget(permission_);
    column->addLayout(permission);

    note_ = settings::note(QString::fromLatin1(dockNote), card);
    column->addWidget(note_);

    // Without an autostart service the toggle is not made, and refresh() tests login_ for that
    // reason. The handler can use the service unchecked because it is connected only here.
    if (services_.autostart) {
        login_ = new Toggle(QStringLiteral("Start Orvane at login"), card);
        connect(login_, &QAbstractButton::clicked, this, [this](bool on) {
            services_.autostart->setEnabled(on);
            refresh();  // shows what holds, should the write have failed
        });
        column->addWidget(login_);
    }

    // Fills the controls once from the current state. The subscription follows when all the
    // widgets exist, since its callback touches nearly all of them.
    refresh();
    state_ = store_.state().subscribe([this](const OrvaneState&) { refresh(); });
}

AppearanceCard::~AppearanceCard() = default;

// Reads everything from the store and the services and keeps no copy of its own. A handler that
// calls this after writing therefore shows the value that was really kept.
void AppearanceCard::refresh() {
    const OrvaneState& state = store_.state().get();
    battery_->setChecked(state.showBattery);
    edge_->setSelected(QString::fromStdString(state.edge));

    const double points = themes::iconSize(state);
    const double opacity = themes::barOpacity(state);
    {
        // Without the blocker, setValue() would run the slider's handler, which writes to the
        // store and calls refresh() again from inside this one.
        const QSignalBlocker quiet(iconSize_);
        iconSize_->setValue(static_cast<int>(std::lround(points)));
    }
    {
        const QSignalBlocker quiet(opacity_);
        // The slider can show only whole steps. A stored 0.856 puts it at 86, and since the signal
        // is blocked the stored value stays 0.856.
        opacity_->setValue(static_cast<int>(std::lround(opacity * opacitySteps)));
    }
    iconSizeValue_->setText(iconSizeText(points));
    opacityValue_->setText(opacityText(opacity));

    const bool guarded = themes::windowGuard(state);
    guard_->setChecked(guarded);
    if (login_)
        login_->setChecked(services_.autostart->enabled());
    // A missing callback counts as no permission. The answer comes from outside the store's state,
    // so it is asked for anew at each refresh.
    const bool trusted = services_.trusted && services_.trusted();
    const bool askable = !trusted && services_.permissionPossible;
    // With the guard off, everything below is hidden. With it on, exactly one case shows: the
    // green line when permission is held, the button with its caption when it can still be asked
    // for, or the orange line when it cannot be had.
    enabledLine_->setVisible(guarded && trusted);
    unavailableLine_->setVisible(guarded && !trusted && !services_.permissionPossible);
    enable_->setVisible(guarded && askable);
    permission_->setVisible(guarded && askable);
}

}  // namespace orvane
