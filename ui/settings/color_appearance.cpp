// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/color_appearance.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "core/store.h"
#include "features/themes.h"
#include "ui/settings/settings_look.h"
#include "ui/style/colors.h"
#include "ui/style/push_button.h"
#include "ui/style/shapes.h"
#include "ui/style/symbol_label.h"
#include "ui/style/text_label.h"
#include "ui/style/typography.h"

namespace orvane {
namespace {

using style::TextStyle;

// Builds the colour editor and keeps its pickers, sample cards and accent chip in step with the
// colours held by the store. A picked colour goes through its binding into the store, and the
// binding then calls refresh(), which reads the store back; the store subscription calls the same
// refresh(). The sample cards keep a copy of their colour, to skip an unchanged one and to derive
// their text colour. The constructor has to build all these widgets before the first refresh(),
// which uses them without a null check.
constexpr int spacing = 12;
constexpr int previewSpacing = 8;
constexpr int chipPadding = 5;
constexpr double chipRadius = 5;
// "🌐", three spaces, "Websites": the emoji draws in its own label, so the spaces are a gap of
// their width.
constexpr const char* websitesWord = "Websites";
constexpr int websitesSpaces = 3;

// Sets the colour in all three palette groups, so the text keeps it when the window loses focus or
// the widget is disabled. The other roles of the label's palette stay as they were.
void paintText(QLabel& label, const QColor& color) {
    QPalette own = label.palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        own.setColor(group, QPalette::WindowText, color);
    label.setPalette(own);
}

// The label starts without a parent; the layout it is added to gives it one.
QLabel* line(const QString& text, QFont::Weight weight) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(style::font(TextStyle::caption, weight));
    return label;
}

// The accent's chip on the panel sample.
class Chip : public QLabel {
  public:
    explicit Chip(const QString& text) : QLabel(text) {
        setTextFormat(Qt::PlainText);
        setFont(style::font(TextStyle::caption, QFont::Bold));
        setContentsMargins(chipPadding, chipPadding, chipPadding, chipPadding);
        // Fixed both ways, the chip keeps the size of its text plus 5 pixels of padding on each
        // side and does not stretch with the card.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // The text colour is derived from the accent, so both change together. The background is
    // painted from accent_ and not from the palette, hence the explicit update().
    void setAccent(const ThemeRGB& accent) {
        accent_ = accent;
        paintText(*this, style::textColor(accent));
        update();
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        {
            // The inner scope ends this painter before QLabel::paintEvent() opens its own, because
            // a widget takes one active painter at a time. The background comes first so that the
            // text lands on top of it.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(style::continuousRect(QRectF(rect()), chipRadius),
                             style::qColor(accent_));
        }
        QLabel::paintEvent(event);
    }

  private:
    ThemeRGB accent_;
};

}  // namespace

PreviewCard::PreviewCard(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    // Inside this class the name means PreviewCard::spacing, 5, which hides the constant of 12 at
    // the top.
    column->setSpacing(spacing);
    column->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void PreviewCard::addLine(QWidget* line) {
    static_cast<QVBoxLayout*>(layout())->addWidget(line, 0, Qt::AlignLeft);
    // Only a label passed in directly is coloured; one nested in a plain widget is left to the
    // caller. A Chip is a QLabel too, so it takes the card's text colour here until refresh()
    // gives it the accent.
    if (auto* label = qobject_cast<QLabel*>(line))
        paintText(*label, textColor());
}

QColor PreviewCard::textColor() const {
    return style::textColor(color_);
}

void PreviewCard::setColor(const ThemeRGB& color) {
    // The early return leaves the labels untouched, so each must already match color_ from the
    // moment it is added.
    if (color == color_)
        return;
    color_ = color;
    // The search covers the whole subtree and so reaches the word inside the websites row. The
    // chip is passed over because its text follows the accent; it takes a dynamic_cast to
    // recognise it, as Chip has no Q_OBJECT for qobject_cast to use.
    for (QLabel* label : findChildren<QLabel*>()) {
        if (!dynamic_cast<Chip*>(label))
            paintText(*label, textColor());
    }
    update();
}

void PreviewCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(style::continuousRect(QRectF(rect()), radius), style::qColor(color_));
    // A faint edge keeps a sample visible on a card of nearly its own colour.
    painter.setPen(QPen(style::withAlpha(textColor(), 0.1), 1));
    painter.drawPath(style::continuousBorder(QRectF(rect()), radius, 1));
}

ColorBinding ColorAppearance::binding(std::function<ThemeRGB()> get,
                                      std::function<void(const ThemeRGB&)> set) {
    return ColorBinding{std::move(get), std::move(set)};
}

ColorAppearance::ColorAppearance(OrvaneStore& store, QWidget* parent)
    : QWidget(parent), store_(store) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    column->addWidget(new TextLabel(QString::fromLatin1(heading), style::font(TextStyle::headline),
                                    Tone::primary, this));

    // After every write the pickers show the stored colour again, also when the save failed.
    const auto well = [this](const char* label, ThemeRGB (*read)(const OrvaneState&),
                             void (*write)(OrvaneStore&, const ThemeRGB&)) {
        auto* picker = new ColorWell(QString::fromUtf8(label),
                                     binding([this, read] { return read(store_.state().get()); },
                                             [this, write](const ThemeRGB& rgb) {
                                                 write(store_, rgb);
                                                 refresh();
                                             }),
                                     this);
        return picker;
    };
    popupWell_ = well(popupLabel, themes::popupTheme, themes::setPopupTheme);
    panelWell_ = well(panelLabel, themes::panelTheme, themes::setPanelTheme);
    accentWell_ = well(accentLabel, themes::accentTheme, themes::setAccentTheme);
    column->addWidget(popupWell_);
    column->addWidget(panelWell_);
    column->addWidget(accentWell_);

    auto* preview = new QHBoxLayout;
    preview->setSpacing(previewSpacing);
    popupPreview_ = new PreviewCard(this);
    popupPreview_->addLine(line(QStringLiteral("App group"), QFont::Bold));
    popupPreview_->addLine(line(QStringLiteral("Open applications"), QFont::Normal));
    auto* websites = new QWidget;
    // Two labels draw this row, so the row itself carries the full text for a screen reader.
    websites->setAccessibleName(QStringLiteral("\U0001F310") +
                                QString(websitesSpaces, QLatin1Char(' ')) +
                                QString::fromLatin1(websitesWord));
    auto* websitesRow = new QHBoxLayout(websites);
    websitesRow->setContentsMargins(0, 0, 0, 0);
    auto* word = line(QString::fromLatin1(websitesWord), QFont::Normal);
    // Measured in the word's own font: a space 3 pixels wide gives a gap of 9.
    websitesRow->setSpacing(word->fontMetrics().horizontalAdvance(QLatin1Char(' ')) *
                            websitesSpaces);
    websitesRow->addWidget(
        new EmojiLabel(QStringLiteral("\U0001F310"), style::pointSize(TextStyle::caption)));
    websitesRow->addWidget(word);
    popupPreview_->addLine(websites);
    // addLine() saw only the plain row widget and did not colour the word in it.
    paintText(*word, popupPreview_->textColor());

    panelPreview_ = new PreviewCard(this);
    panelPreview_->addLine(line(QStringLiteral("Settings"), QFont::Bold));
    auto* chip = new Chip(QStringLiteral("Appearance"));
    // Held as a QLabel because Chip is local to this file. refresh() casts it back without a
    // check, so chip_ must always point to a Chip.
    chip_ = chip;
    panelPreview_->addLine(chip);
    preview->addWidget(popupPreview_, 1);
    preview->addWidget(panelPreview_, 1);
    column->addLayout(preview);

    reset_ = new PushButton(QString::fromLatin1(resetTitle), ButtonLook::standard, this);
    connect(reset_, &QPushButton::clicked, this, [this] {
        themes::resetTheme(store_);
        refresh();
    });
    column->addWidget(reset_, 0, Qt::AlignLeft);
    column->addWidget(settings::note(QString::fromLatin1(caption), this));

    // Called directly, so the first display does not depend on when the subscription first
    // reports.
    refresh();
    state_ = store_.state().subscribe([this](const OrvaneState&) { refresh(); });
}

ColorAppearance::~ColorAppearance() = default;

void ColorAppearance::refresh() {
    const OrvaneState& state = store_.state().get();
    popupPreview_->setColor(themes::popupTheme(state));
    panelPreview_->setColor(themes::panelTheme(state));
    static_cast<Chip*>(chip_)->setAccent(themes::accentTheme(state));
    // The pickers hold no colour of their own: a repaint makes them read the store through their
    // bindings.
    popupWell_->update();
    panelWell_->update();
    accentWell_->update();
}

}  // namespace orvane
