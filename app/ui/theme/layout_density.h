#pragma once

#include <QObject>

namespace tijorix::ui {

// The process-wide dense-layout flag the kit reads for its row spacing. The
// interface preferences own the flag (power-user mode and dense tables both
// on); whoever creates them mirrors it here with setDense, and rows that are
// on screen follow the change at once.
class LayoutDensity : public QObject {
    Q_OBJECT
public:
    static LayoutDensity& instance();

    bool isDense() const { return dense_; }
    void setDense(bool dense);

    // Vertical spacing above and below a row: 4 when dense, 7 otherwise.
    static int rowSpacing(bool dense) { return dense ? 4 : 7; }
    int rowSpacing() const { return rowSpacing(dense_); }

Q_SIGNALS:
    void denseChanged(bool dense);

private:
    LayoutDensity() = default;
    bool dense_ = false;
};

}  // namespace tijorix::ui
