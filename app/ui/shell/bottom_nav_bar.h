#pragma once

#include <QStringList>
#include <QWidget>

class QAbstractButton;

namespace tijorix::ui {

class AutoFitText;

// The bottom navigation of narrow windows: five equal slots (home, bills,
// the round voice button, khata, sahayak). The selected slot shows a bold
// label and a dot under it; labels shrink to fit their slot.
class BottomNavBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kVoiceButtonSize = 48;

    explicit BottomNavBar(QWidget* parent = nullptr);

    void setLabels(const QStringList& labels);
    void setCurrent(int tab);
    int current() const { return current_; }
    // A slot whose page is not built yet is disabled with a tooltip.
    void setAvailable(int tab, bool available);
    // The user's text scale: 66 pixels high, 74 above 1.2, 84 above 1.6.
    void setTextScale(double scale);

    QAbstractButton* slot(int tab) const;
    QString labelText(int tab) const;
    AutoFitText* labelWidget(int tab) const;

Q_SIGNALS:
    void tabRequested(int tab);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QAbstractButton*> slots_;
    QList<AutoFitText*> labels_;
    int current_ = 0;
};

}  // namespace tijorix::ui
