#pragma once

#include <QObject>

namespace tijorix {
class UiPrefs;
}

namespace tijorix::ui {

// The dense-layout flag as the kit sees it, with a signal so rows already on
// screen respace at once. The interface preferences own the flag (power-user
// mode and dense tables both on); `follow` keeps this mirror in step with
// them, and it starts from their process-wide value.
class LayoutDensity : public QObject {
    Q_OBJECT
public:
    static LayoutDensity& instance();

    // Tracks the preferences from now on (and takes their current value).
    void follow(const UiPrefs* prefs);

    bool isDense() const { return dense_; }
    void setDense(bool dense);

    // Vertical spacing above and below a row: 4 when dense, 7 otherwise.
    static int rowSpacing(bool dense) { return dense ? 4 : 7; }
    int rowSpacing() const { return rowSpacing(dense_); }

Q_SIGNALS:
    void denseChanged(bool dense);

private:
    LayoutDensity();
    bool dense_ = false;
    QMetaObject::Connection followed_;
};

}  // namespace tijorix::ui
