#pragma once

#include <QAbstractButton>

namespace tijorix::ui {

// An on/off switch: a rounded track in the brand colour when on, with a
// round white knob; a focus ring while it has keyboard focus.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {46, 26}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tijorix::ui
