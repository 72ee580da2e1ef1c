// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

class QHBoxLayout;

namespace orvane {

class TextLabel;

// One choice of a segmented picker: its value, and what the segment shows, a text or a symbol.
struct Segment {
    QString value;
    QString text;        // shown when there is no symbol
    std::string symbol;  // a system symbol name; the segment shows its image
};

// The toolkit's segmented picker with its label: equal segments on a faint track, the selected
// one on a raised face. The binding is two-way without loops: setSelected shows a value and
// emits nothing; a click on another segment emits picked, and the owner stores the value and
// shows what was stored.
class SegmentedPicker : public QWidget {
    Q_OBJECT

  public:
    static constexpr int segmentHeight = 24;
    static constexpr int segmentPadding = 12;
    static constexpr int trackInset = 2;
    static constexpr double trackRadius = 7;
    static constexpr double faceRadius = 5;
    static constexpr double symbolPoints = 15;

    // The control sits right after the label, or at the trailing end of the row.
    enum class Placement { afterLabel, trailing };

    SegmentedPicker(const QString& label, std::vector<Segment> segments,
                    Placement placement = Placement::afterLabel, QWidget* parent = nullptr);

    const QString& selected() const { return selected_; }
    // A value that no segment has leaves every segment plain.
    void setSelected(const QString& value);

    int count() const { return static_cast<int>(segments_.size()); }
    QAbstractButton* segment(int index) const;
    QWidget* track() const { return track_; }

  signals:
    void picked(const QString& value);

  private:
    void refresh();

    std::vector<Segment> segments_;
    std::vector<QAbstractButton*> buttons_;
    QWidget* track_;
    QString selected_;
};

}  // namespace orvane
