// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/commands/command_center.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include "core/store.h"
#include "features/pets.h"
#include "features/themes.h"
#include "ui/style/backgrounds.h"
#include "ui/style/colors.h"
#include "ui/style/glass.h"
#include "ui/style/push_button.h"
#include "ui/style/scroll_indicator.h"
#include "ui/style/shapes.h"
#include "ui/style/symbol_label.h"
#include "ui/style/text_field.h"
#include "ui/style/text_label.h"
#include "ui/style/typography.h"

namespace orvane {
namespace {

using style::TextStyle;

// Joins a command console to a log and an input line, with two figures from the store above them.
// Typed text goes to the console on each change, and the console decides whether it can run;
// running it refreshes the log and then the field from the console's own state. Store changes come
// in through one subscription, which rewrites the figures and, when the theme colours differ, the
// palette. The log and colour updates use widgets the constructor builds, so they are first called
// at its end.
constexpr int padding = 24;
constexpr int spacing = 15;
constexpr int logPadding = 12;
constexpr double logRadius = 10;
constexpr double logShade = 0.15;

// The log's well: black at a low opacity in a continuous rounded rectangle, behind the text.
class LogWell : public QWidget {
  public:
    explicit LogWell(QWidget* parent) : QWidget(parent) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(style::continuousRect(QRectF(rect()), logRadius),
                         style::withAlpha(Qt::black, logShade));
    }
};

// The text starts empty and is filled by follow(). Digits of equal width keep a figure still when
// it changes without gaining or losing a digit, as from 111 to 888.
QLabel* figure(QWidget* parent) {
    auto* label = new TextLabel(
        QString(), style::monospacedDigits(style::font(TextStyle::title2, QFont::Bold)),
        Tone::primary, parent);
    return label;
}

}  // namespace

// store_ is a reference that follow() reads on every store change, so the store has to outlive
// this widget.
CommandCenter::CommandCenter(OrvaneStore& store, QWidget* parent)
    : QWidget(parent), store_(store), console_(store) {
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    background_ = new PanelBackground(store_, this);
    fill->addWidget(background_);

    auto* column = new QVBoxLayout(background_);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(spacing);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    symbol_ = new SymbolLabel("terminal.fill", 32, background_);
    header->addWidget(symbol_, 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    titles->addWidget(new TextLabel(QStringLiteral("Command Center"),
                                    style::font(TextStyle::largeTitle, QFont::Bold), Tone::primary,
                                    background_));
    titles->addWidget(new TextLabel(QStringLiteral("Orvane commands"), style::font(TextStyle::body),
                                    Tone::secondary, background_));
    header->addLayout(titles);
    header->addStretch(1);
    column->addLayout(header);

    auto* summary = new QWidget;
    auto* totals = new QHBoxLayout(summary);
    totals->setContentsMargins(0, 0, 0, 0);
    auto* walletColumn = new QVBoxLayout;
    walletColumn->setSpacing(2);
    // The caption has no parent yet, because its column belongs to no widget. When totals takes
    // the column, addLayout() hands the column's widgets to summary.
    walletColumn->addWidget(
        new TextLabel(QStringLiteral("Wallet"), style::font(TextStyle::caption), Tone::secondary));
    wallet_ = figure(summary);
    walletColumn->addWidget(wallet_);
    totals->addLayout(walletColumn);
    totals->addStretch(1);
    auto* petsColumn = new QVBoxLayout;
    petsColumn->setSpacing(2);
    auto* petsCaption = new TextLabel(QStringLiteral("Pets unlocked"),
                                      style::font(TextStyle::caption), Tone::secondary);
    petsColumn->addWidget(petsCaption, 0, Qt::AlignRight);
    pets_ = figure(summary);
    // The layout's alignment puts the label at the right edge; the label's own keeps the text
    // there if the label is wider than its text.
    pets_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    petsColumn->addWidget(pets_, 0, Qt::AlignRight);
    totals->addLayout(petsColumn);
    column->addWidget(glass(summary, background_));

    auto* well = new LogWell(background_);
    auto* wellFill = new QVBoxLayout(well);
    wellFill->setContentsMargins(0, 0, 0, 0);
    log_ = new QPlainTextEdit(well);
    log_->setReadOnly(true);
    // Must follow setReadOnly(), which sets the interaction flags itself and would drop selection
    // by keyboard.
    log_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    log_->setFrameShape(QFrame::NoFrame);
    // Tab passes the log by, while a click still lets its text be selected and copied.
    log_->setFocusPolicy(Qt::ClickFocus);
    log_->setFont(style::monospaced(style::font(TextStyle::body)));
    // Breaks inside a word longer than a line; with the horizontal scroll bar off, its end could
    // not be reached otherwise.
    log_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    log_->setVerticalScrollBar(new ScrollIndicator(Qt::Vertical));
    log_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    log_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The padding lies inside the document rather than in the layout, so the scroll bar can stand
    // at the well's edge.
    log_->document()->setDocumentMargin(logPadding);
    // The viewport and the editor would otherwise fill their area with a palette colour and hide
    // the well's translucent shade.
    log_->viewport()->setAutoFillBackground(false);
    log_->setAutoFillBackground(false);
    log_->setBackgroundVisible(false);
    wellFill->addWidget(log_);
    column->addWidget(well, 1);

    auto* inputRow = new QHBoxLayout;
    inputRow->setSpacing(8);
    prompt_ = new QLabel(QStringLiteral(">"), background_);
    prompt_->setFont(style::monospaced(style::font(TextStyle::title3)));
    inputRow->addWidget(prompt_, 0, Qt::AlignVCenter);
    input_ = new TextField(QString::fromLatin1(placeholder), background_);
    input_->setFont(style::monospaced(style::font(TextStyle::body)));
    inputRow->addWidget(input_, 1, Qt::AlignVCenter);
    run_ = new PushButton(QStringLiteral("Run"), ButtonLook::prominent, background_);
    // An empty new field sends no textChanged, so the first state is set by hand.
    run_->setEnabled(false);
    inputRow->addWidget(run_, 0, Qt::AlignVCenter);
    column->addLayout(inputRow);

    // textChanged, unlike textEdited, also fires for setText(), so the field's update in execute()
    // passes through here and sets "Run" again.
    connect(input_, &QLineEdit::textChanged, this, [this](const QString& text) {
        console_.setCommand(text.toStdString());
        run_->setEnabled(console_.canRun());
    });
    connect(input_, &QLineEdit::returnPressed, this, &CommandCenter::execute);
    connect(run_, &QPushButton::clicked, this, &CommandCenter::execute);
    setFocusProxy(input_);

    showLog();
    // Fills the figures and colours now, whatever the moment at which the subscription first calls
    // back.
    follow(store_.state().get());
    // The callback captures this, so the subscription is held as a member to tie it to the
    // widget's life.
    state_ = store_.state().subscribe([this](const OrvaneState& state) { follow(state); });
}

CommandCenter::~CommandCenter() = default;

void CommandCenter::execute() {
    // Return gets here even while "Run" is disabled, so the check cannot be left to the button.
    if (!console_.canRun())
        return;
    console_.execute();
    showLog();
    // The console cleared its line; the field shows that.
    input_->setText(QString::fromStdString(console_.command()));
}

void CommandCenter::showLog() {
    // The log keeps the reader's place: it does not jump to the end after a command.
    QScrollBar* bar = log_->verticalScrollBar();
    // setPlainText() replaces the whole document and returns the view to the top, so the place is
    // read before it. setValue() clamps to the new range: a place of 40 with a new maximum of 25
    // becomes 25.
    const int place = bar->value();
    log_->setPlainText(QString::fromStdString(console_.output()));
    bar->setValue(place);
}

void CommandCenter::follow(const OrvaneState& state) {
    // The coins are read from the store, not from the state passed in. The 9999 is fixed text and
    // limits nothing here.
    wallet_->setText(QString::fromStdString(store_.coins()) + QStringLiteral(" / 9999"));
    pets_->setText(QStringLiteral("%1 / %2")
                       .arg(static_cast<qulonglong>(pets::ownedCount(state)))
                       .arg(static_cast<qulonglong>(Pet::all.size())));

    const ThemeRGB panel = themes::panelTheme(state);
    const ThemeRGB accent = themes::accentTheme(state);
    // Store changes that leave both theme colours alone stop here, which spares the window a new
    // palette and repaint. coloured_ lets the first call through even if the theme equals the
    // initial values of panel_ and accent_.
    if (coloured_ && panel == panel_ && accent == accent_)
        return;
    coloured_ = true;
    panel_ = panel;
    accent_ = accent;
    setPalette(style::schemePalette(themes::light(panel), accent, style::qColor(panel)));
    const QColor tint = style::qColor(accent);
    symbol_->setColor(tint);
    // Copied after setPalette(), so the prompt starts from the new scheme it inherits, and only
    // its text colour is replaced by the accent.
    QPalette promptPalette = prompt_->palette();
    promptPalette.setColor(QPalette::WindowText, tint);
    prompt_->setPalette(promptPalette);
}

}  // namespace orvane
