#pragma once

#include "accounting/report_period.h"

#include <QDate>
#include <QWidget>

class QComboBox;
class QDateEdit;

namespace tijorix::ui {

class ClampedLabel;

// Picks the periods of the statements: the usual ones (the GST returns for
// this month, the profit and loss statement for the financial year so far),
// or one period for both: this month, last month, this quarter, this
// financial year, or a range of two dates.
class ReportPeriodChooser : public QWidget {
    Q_OBJECT
public:
    enum Choice { Usual, ThisMonth, LastMonth, ThisQuarter, ThisFinancialYear, Custom };

    explicit ReportPeriodChooser(const QDate& today, QWidget* parent = nullptr);

    Choice choice() const;
    void setChoice(Choice choice);
    // Chooses the range (both days included); a `to` before `from` is moved
    // up to `from`.
    void setCustomRange(const QDate& from, const QDate& to);

    ReportPeriod gstPeriod() const;
    ReportPeriod pnlPeriod() const;
    // What the choice covers, as shown beside it.
    QString summary() const;

    QComboBox* box() const { return box_; }
    QDateEdit* fromEdit() const { return from_; }
    QDateEdit* toEdit() const { return to_; }

Q_SIGNALS:
    void periodsChanged();

private:
    void refresh();
    ReportPeriod single() const;

    QDate today_;
    QComboBox* box_;
    QWidget* range_;
    QDateEdit* from_;
    QDateEdit* to_;
    ClampedLabel* summary_;
};

}  // namespace tijorix::ui
