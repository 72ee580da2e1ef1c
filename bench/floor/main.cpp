// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for Orvane's whole-process figures: the least a Qt 6 Widgets bar can cost. One
// frameless 1920 x 54 window along the bottom with 20 tool buttons, a clock label refreshed every 5
// seconds and an empty 0.45-second timer standing in for a window keeper's tick.
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget bar(nullptr, Qt::FramelessWindowHint);
    bar.setFixedSize(1920, 54);
    auto* layout = new QHBoxLayout(&bar);
    for (int i = 1; i <= 20; ++i) {
        auto* button = new QToolButton(&bar);
        button->setText(QString::number(i));
        layout->addWidget(button);
    }
    auto* clock = new QLabel(&bar);
    layout->addWidget(clock);
    auto showTime = [clock] { clock->setText(QTime::currentTime().toString("HH:mm")); };
    showTime();

    QTimer clockTimer;
    QObject::connect(&clockTimer, &QTimer::timeout, clock, showTime);
    clockTimer.start(5000);
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [] {});
    tick.start(450);

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    bar.move(screen.left(), screen.bottom() + 1 - bar.height());
    bar.show();
    return QApplication::exec();
}
