#pragma once

#include <QDialog>

class QAbstractButton;

namespace tijorix {
class AppState;
}

namespace tijorix::ui {

// "Notifications & Alerts": the offline core, the cloud backup and, when some
// customers owe money, how many of them do. Tapping the dues row closes the
// sheet and asks for the customer list.
class NotificationsSheet : public QDialog {
    Q_OBJECT
public:
    explicit NotificationsSheet(const AppState& state, QWidget* parent = nullptr);

    // The title of each row, top to bottom.
    QStringList rowTitles() const { return titles_; }
    QAbstractButton* duesRow() const { return dues_; }

    // Customers whose balance is above zero.
    static int customersWithDues(const AppState& state);

Q_SIGNALS:
    void duesRequested();

private:
    void addRow(const QString& glyph, const QString& title, const QString& subtitle, const QColor& tint,
                bool tappable);

    QStringList titles_;
    QAbstractButton* dues_ = nullptr;
};

}  // namespace tijorix::ui
