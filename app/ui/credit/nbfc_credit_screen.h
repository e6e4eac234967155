#pragma once

#include <QPointer>

#include "credit/credit_underwriting_service.h"
#include "credit/simulated_loan.h"

#include <QWidget>
#include <array>

#include <QDialog>
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QTimer;

namespace tijorix::ui {

struct AppContext;
class ClampedLabel;
class FeatureAppBar;
class InlineAlert;
class KeyValueRow;
class SectionCard;
class SpinnerRing;
class StatusPill;
class ScoreRing;

// "Working Capital Loan": the shop's indicative cash-flow readiness score
// from its own books, the limit and rate that follow, an EMI calculator, and
// a practice loan (disbursal and repayments) kept on this machine for this
// business. No money moves and no lender is contacted, and the screen says
// so everywhere. While a practice loan is open, "Simulate Disbursal" asks
// first (press again to replace it) instead of overwriting it.
class NbfcCreditScreen : public QWidget {
    Q_OBJECT
public:
    explicit NbfcCreditScreen(AppContext& ctx, QWidget* parent = nullptr);

    static QString titleText() { return QStringLiteral("Working Capital Loan"); }
    static constexpr int kMinAmount = 25000;
    static constexpr int kSliderSteps = 15;
    static constexpr double kEmiStep = 1000;
    static constexpr std::array<int, 4> kTenures{3, 6, 9, 12};
    // How long a practice disbursal "runs" before it is recorded.
    static int disbursalDelayMs() { return 1400; }

    const CreditAssessment& assessment() const { return assessment_; }
    // The amount after lowering to the limit, and its flat-interest figures.
    double requestedAmount() const { return requestedAmount_; }
    LoanQuote quote() const;
    int tenureMonths() const { return tenureMonths_; }
    void setRequestedAmount(double amount);
    void setTenureMonths(int months);
    const SimulatedLoan& loan() const { return loan_; }
    bool isProcessing() const { return processing_; }
    // The replace-the-open-loan question is showing.
    bool isAskingToReplace() const { return askingToReplace_; }

    QPushButton* simulateButton() const { return simulate_; }
    QPushButton* payEmiButton() const { return payEmi_; }
    QPushButton* settleButton() const { return settle_; }
    QSlider* amountSlider() const { return slider_; }
    QPushButton* tenureChip(int months) const;
    QWidget* loanCard() const { return loanCard_; }
    // The dialog after a practice disbursal, while it is open.
    QDialog* disbursalDialog() const { return dialog_; }
    QString noticeText() const;
    QString replaceQuestionText() const;

    // The practice-loan operations (the buttons call them).
    void applyForLoan();
    void makeRepayment();
    void settleLoanFully();

Q_SIGNALS:
    void backRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void recompute();
    void showLoan();
    void saveLoan(const SimulatedLoan& loan);
    void finishDisbursal(double amount, const LoanQuote& quote);
    void showNote(const QString& text, bool success = true);
    void syncSlider();

    AppContext& ctx_;
    CreditAssessment assessment_;
    QString businessId_;
    double requestedAmount_ = 100000;
    int tenureMonths_ = 6;
    bool processing_ = false;
    bool askingToReplace_ = false;
    SimulatedLoan loan_;

    ScoreRing* ring_ = nullptr;
    ClampedLabel* businessName_ = nullptr;
    StatusPill* badge_ = nullptr;
    ClampedLabel* advice_ = nullptr;
    ClampedLabel* books_ = nullptr;

    QWidget* loanCard_ = nullptr;
    KeyValueRow* principalRow_ = nullptr;
    KeyValueRow* remainingRow_ = nullptr;
    QProgressBar* progress_ = nullptr;
    ClampedLabel* paidText_ = nullptr;
    ClampedLabel* totalText_ = nullptr;
    QPushButton* payEmi_ = nullptr;
    QPushButton* settle_ = nullptr;

    SectionCard* offerCard_ = nullptr;
    ClampedLabel* amountText_ = nullptr;
    QSlider* slider_ = nullptr;
    QList<QPushButton*> chips_;
    KeyValueRow* emiRow_ = nullptr;
    KeyValueRow* dailyRow_ = nullptr;
    KeyValueRow* rateRow_ = nullptr;
    KeyValueRow* totalRow_ = nullptr;
    InlineAlert* replaceQuestion_ = nullptr;
    QPushButton* simulate_ = nullptr;
    SpinnerRing* spinner_ = nullptr;

    InlineAlert* note_ = nullptr;
    QTimer* noteTimer_ = nullptr;
    // Cleared by Qt when the dialog goes (also while this screen is being
    // destroyed, when a slot of its own could no longer run).
    QPointer<QDialog> dialog_;
};

}  // namespace tijorix::ui
