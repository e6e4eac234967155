#pragma once

#include "sectors/sector_books.h"
#include "sectors/sector_models.h"
#include "state/change_set.h"

#include <QWidget>

class QStackedWidget;
class QTabBar;
class QVBoxLayout;
class QLabel;

namespace tijorix::ui {

struct AppContext;
class TerminalHeader;
namespace sectorui {
class Notice;
}

// The clinic's counter: the OPD token queue with vitals, the OPD fee
// (collected by UPI or in cash, one GST-exempt sale per patient), the
// prescription writer and the list of prescriptions, and the ward and bed
// board.
class HospitalManagementScreen : public QWidget {
    Q_OBJECT
public:
    HospitalManagementScreen(AppContext& ctx, bool embedded, QWidget* parent = nullptr);

    // The prescribing doctor of the clinic: the first doctor on the list
    // followed by " (MD)", "Duty Doctor (MD)" when none is listed.
    QString clinicDoctor() const;

    QWidget* openRegisterDialog();
    QWidget* openPrescriptionDialog(const QString& uhid);
    void collectFee(const QString& uhid, PayMode mode);
    void admit(const QString& bedNo);

    int currentTab() const;
    void setCurrentTab(int index);
    QTabBar* tabBar() const { return tabs_; }
    QString noticeText() const;

private:
    void refresh();
    void refreshQueue();
    void refreshPrescriptions();
    void refreshBeds();
    void onStateChanged(Changes what);

    AppContext& ctx_;
    bool embedded_;
    TerminalHeader* header_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QLabel* queueHeading_ = nullptr;
    QVBoxLayout* queue_ = nullptr;
    QVBoxLayout* rx_ = nullptr;
    QVBoxLayout* beds_ = nullptr;
    sectorui::Notice* notice_ = nullptr;
};

}  // namespace tijorix::ui
