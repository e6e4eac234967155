#pragma once

#include <QColor>
#include <QWidget>

namespace tijorix::ui {

class AutoFitText;
class ClampedLabel;
class IconBadge;

// A figure on a card: icon, label in upper case, the value in money style
// (20 points, shrinking to fit) and an optional change with an up arrow in
// green or a down arrow in red.
class StatTile : public QWidget {
    Q_OBJECT
public:
    enum class DeltaDirection { Up, Down };

    StatTile(const QString& label, const QString& value, const QString& delta = {},
             DeltaDirection direction = DeltaDirection::Up, const QString& icon = {},
             const QColor& accent = {}, QWidget* parent = nullptr);

    void setValue(const QString& value);
    void setDelta(const QString& delta, DeltaDirection direction);

    QString label() const { return label_; }
    QString value() const;
    QString delta() const { return delta_; }
    DeltaDirection deltaDirection() const { return direction_; }
    // The texts as shown: the label upper-cased, the change with its arrow.
    QString shownLabel() const;
    QString shownDelta() const;
    QColor deltaColor() const;
    QColor accent() const;

    AutoFitText* valueText() const { return value_; }
    ClampedLabel* deltaLabel() const { return deltaLabel_; }
    IconBadge* iconBadge() const { return icon_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void refreshDelta();

    QString label_;
    QString delta_;
    DeltaDirection direction_;
    QColor accent_;
    IconBadge* icon_;
    ClampedLabel* labelText_;
    AutoFitText* value_;
    ClampedLabel* deltaLabel_;
};

}  // namespace tijorix::ui
