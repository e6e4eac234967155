#pragma once

#include "billing/hsn_match.h"

#include <QWidget>
#include <optional>

class QLineEdit;
class QPushButton;
class QTimer;

namespace tijorix::ui {

struct AppContext;
class ClampedLabel;
class InlineAlert;
class SpinnerRing;

// "Smart HSN & GST Finder": the user types an item name, gets an HSN code
// and GST rate (built-in table, then the cloud AI, then 18 %), sees the
// CGST/SGST split and adds an item with that code and rate to the stock list
// in one tap. After adding, itemAdded() carries the confirmation for the host
// to show and closeRequested() asks the host to close the screen.
class SmartHsnScreen : public QWidget {
    Q_OBJECT
public:
    explicit SmartHsnScreen(AppContext& ctx, QWidget* parent = nullptr);

    static QString title() { return QStringLiteral("Smart HSN & GST Finder"); }
    static QString subtitle() { return QStringLiteral("Item ka naam likhiye — HSN code + GST rate"); }
    static QString addedNotice() { return QStringLiteral("Item added with HSN+GST"); }
    // "40%  (CGST 20% + SGST 20%)": rate and halves without decimals.
    static QString rateText(double rate);

    void setItemName(const QString& name);
    void find();
    void addItem();

    bool isBusy() const { return busy_; }
    std::optional<HsnMatch> match() const { return match_; }
    // The three result rows as shown ("HSN Code:  1001", ...); empty without a match.
    QStringList resultRows() const;
    QString noticeText() const;
    QLineEdit* nameField() const { return name_; }
    QPushButton* findButton() const { return findButton_; }
    QPushButton* addButton() const { return addButton_; }

Q_SIGNALS:
    void backRequested();
    void itemAdded(const QString& notice);
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    AppContext& ctx_;
    bool busy_ = false;
    std::optional<HsnMatch> match_;
    QString matchedName_;  // the name the shown match was found for
    QLineEdit* name_ = nullptr;
    QPushButton* findButton_ = nullptr;
    SpinnerRing* spinner_ = nullptr;
    QWidget* resultBox_ = nullptr;
    ClampedLabel* codeRow_ = nullptr;
    ClampedLabel* descriptionRow_ = nullptr;
    ClampedLabel* rateRow_ = nullptr;
    QPushButton* addButton_ = nullptr;
    InlineAlert* notice_ = nullptr;
};

}  // namespace tijorix::ui
