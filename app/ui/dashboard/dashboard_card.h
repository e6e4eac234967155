#pragma once

#include <QColor>
#include <QString>

#include <QWidget>
#include <functional>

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
    // A button that opens another screen (or "UpiQrDialog"). It starts
    // disabled with the not-available tooltip; wireActions() enables the
    // ones whose target the host can open.
    static QPushButton* screenAction(const QString& text, const QString& target, bool flat = false);

    // What the host (the shell) can open for the dashboard.
    struct Opener {
        std::function<bool(const QString& target)> available;
        std::function<void(const QString& target)> open;
    };
    // Enables every screen action under root whose target is available and
    // makes it open that target; the others stay disabled with the tooltip
    // (the tooltip of an enclosing tile follows its button).
    static void wireActions(QWidget* root, const Opener& opener);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QVBoxLayout* column_;
};

}  // namespace tijorix::ui
