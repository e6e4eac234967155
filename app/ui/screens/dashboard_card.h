#pragma once

#include <QColor>
#include <QString>

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tijorix::ui {

// A plain rounded card of the dashboards with a vertical content column.
// A wrapping label in the UI font; bold and a colour on request.
QLabel* dashboardLabel(const QString& text, qreal pointSize, bool bold = false, const QColor& color = {});

class DashboardCard : public QWidget {
    Q_OBJECT
public:
    explicit DashboardCard(QWidget* parent = nullptr, int padding = 14);
    QVBoxLayout* column() const { return column_; }

    // Tooltip of actions whose screen this build does not have yet.
    static QString notAvailableTip();
    // The name shown where a business name goes while none is loaded.
    static QString noBusinessName() { return QStringLiteral("quorvane"); }
    // A button that would open another screen. The screens it leads to are
    // not part of this build yet, so it is shown disabled with a tooltip
    // saying so; `target` names the screen for the test and later wiring.
    static QPushButton* screenAction(const QString& text, const QString& target, bool flat = false);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QVBoxLayout* column_;
};

}  // namespace tijorix::ui
