#pragma once

#include "ai/daily_summary.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace tijorix::ui {

struct AppContext;
class InlineAlert;
class SpinnerRing;
class ToggleSwitch;

// "AI Automation Hub": the one-tap daily closing summary of today's sales,
// expenses, profit and pending udhaar (written by the assistant, or its
// offline report of the same figures), shared to WhatsApp or the team; the
// three automation switches, stored and obeyed elsewhere (HSN suggestion
// for new items, the UPI link in reminders, low-stock alerts after a sale);
// and a card of spoken commands for voice entry.
class AiAutomationScreen : public QWidget {
    Q_OBJECT
public:
    explicit AiAutomationScreen(AppContext& ctx, QWidget* parent = nullptr);

    static QString titleText() { return QStringLiteral("AI Automation Hub"); }
    static QString generateText() { return QStringLiteral("Generate Today's Recap"); }
    static QString generatingText() { return QStringLiteral("Generating AI Insights..."); }
    static QString shareText() { return QStringLiteral("Share to WhatsApp / Team"); }

    // Today's figures, then the assistant's summary of them.
    void generateDailySummary();
    void shareSummary();

    bool isGenerating() const { return generating_; }
    QString summary() const { return summary_; }
    const DailyFigures& figures() const { return figures_; }
    QString noteText() const;  // "" when no note is shown
    QPushButton* generateButton() const { return generate_; }
    QPushButton* shareButton() const { return share_; }
    ToggleSwitch* hsnSwitch() const { return hsn_; }
    ToggleSwitch* remindersSwitch() const { return reminders_; }
    ToggleSwitch* lowStockSwitch() const { return lowStock_; }

Q_SIGNALS:
    void backRequested();
    void summaryReady();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QWidget* buildSummaryCard();
    QWidget* buildSwitchesCard();
    QWidget* buildCommandsCard();
    QWidget* switchRow(const QString& title, const QString& subtitle, ToggleSwitch* toggle);
    void storeSwitch(ToggleSwitch* toggle, bool on);
    void updateSummary();
    void showNote(const QString& text, bool ok);

    AppContext& ctx_;
    bool generating_ = false;
    QString summary_;
    DailyFigures figures_;
    QPushButton* generate_ = nullptr;
    SpinnerRing* spinner_ = nullptr;
    QWidget* summaryBox_ = nullptr;
    QLabel* summaryText_ = nullptr;
    QPushButton* share_ = nullptr;
    ToggleSwitch* hsn_ = nullptr;
    ToggleSwitch* reminders_ = nullptr;
    ToggleSwitch* lowStock_ = nullptr;
    InlineAlert* note_ = nullptr;
};

}  // namespace tijorix::ui
