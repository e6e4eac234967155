#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace tijorix::ui {

struct AppContext;
class ClampedLabel;
class InlineAlert;

// Creates the shop's business when a user is signed in but has none yet: the
// sector, the shop's name, GSTIN, phone and GST state. The state comes from
// the GSTIN when a valid one is given; otherwise the owner picks it, because
// it decides CGST/SGST against IGST on every bill.
//
// On success the business is the active one and finished() is emitted so the
// root gate can show the shop. A failed save leaves nothing half-written and
// shows the reason; the form keeps what was typed.
class SetupBusinessScreen : public QWidget {
    Q_OBJECT
public:
    explicit SetupBusinessScreen(AppContext& ctx, QWidget* parent = nullptr);

    QComboBox* sectorBox() const { return sector_; }
    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* gstinEdit() const { return gstin_; }
    QLineEdit* phoneEdit() const { return phone_; }
    QComboBox* stateBox() const { return state_; }
    QPushButton* submitButton() const { return submit_; }
    bool isBusy() const { return busy_; }
    // The message under the form ("" when none is shown).
    QString errorText() const;
    // The hint under the state choice (which state the GSTIN names).
    QString stateHint() const;

    // Runs the "Shuru karein (Get Started)" action.
    void submit();

Q_SIGNALS:
    // The business was saved; the root decision should run again.
    void finished();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setBusy(bool busy);
    void showError(const QString& message, QWidget* field);
    void clearError();
    void syncStateFromGstin();

    AppContext& ctx_;
    QComboBox* sector_;
    QLineEdit* name_;
    QLineEdit* gstin_;
    QLineEdit* phone_;
    QComboBox* state_;
    ClampedLabel* stateHint_;
    InlineAlert* error_;
    QStackedWidget* action_;
    QPushButton* submit_;
    bool busy_ = false;
};

}  // namespace tijorix::ui
