#pragma once

#include <QColor>
#include <QWidget>

class QHBoxLayout;

namespace tijorix::ui {

class ClampedLabel;

// A label at the left (up to two lines) and its value right-aligned; money
// values use the figure style at 15 points and are never cut. Rows breathe
// 7 pixels above and below, 4 in the dense layout.
class KeyValueRow : public QWidget {
    Q_OBJECT
public:
    KeyValueRow(const QString& label, const QString& value, bool money = false,
                const QColor& valueColor = {}, QWidget* parent = nullptr);

    void setValue(const QString& value);
    QString label() const;
    QString value() const;
    bool isMoney() const { return money_; }
    ClampedLabel* labelText() const { return label_; }
    ClampedLabel* valueText() const { return value_; }
    // Spacing above and below the row now in use.
    int verticalSpacing() const;

private:
    void applyDensity(bool dense);

    bool money_;
    ClampedLabel* label_;
    ClampedLabel* value_;
    QHBoxLayout* row_;
};

}  // namespace tijorix::ui
