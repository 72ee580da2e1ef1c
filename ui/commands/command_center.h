// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "core/observable.h"
#include "core/records.h"
#include "features/commands.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace orvane {

class OrvaneStore;
class PanelBackground;
class SymbolLabel;
class TextField;

// The command center window's content: the header, the wallet and pet totals on a glass card,
// the log of commands and answers, and the input row. The log and the input line live as long as
// the screen (the console); the figures and colours follow the store.
class CommandCenter : public QWidget {
    Q_OBJECT

  public:
    static constexpr const char* placeholder = "Enter command";

    explicit CommandCenter(OrvaneStore& store, QWidget* parent = nullptr);
    ~CommandCenter() override;

    // Runs the input line, as Return and "Run" do.
    void execute();

    const commands::CommandConsole& console() const { return console_; }
    TextField* input() const { return input_; }
    QPushButton* runButton() const { return run_; }
    QPlainTextEdit* log() const { return log_; }
    QLabel* walletFigure() const { return wallet_; }
    QLabel* petsFigure() const { return pets_; }

  private:
    void follow(const OrvaneState& state);
    void showLog();

    OrvaneStore& store_;
    commands::CommandConsole console_;
    PanelBackground* background_;
    SymbolLabel* symbol_;
    QLabel* prompt_;
    QLabel* wallet_;
    QLabel* pets_;
    QPlainTextEdit* log_;
    TextField* input_;
    QPushButton* run_;
    ThemeRGB panel_;
    ThemeRGB accent_;
    bool coloured_ = false;
    Subscription state_;
};

}  // namespace orvane
