#pragma once

#include "sectors/sector_books.h"
#include "sectors/sector_models.h"
#include "state/change_set.h"

#include <QWidget>
#include <optional>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace tijorix::ui {

struct AppContext;
class PageBody;
class StatTile;
namespace sectorui {
class Notice;
}

// The workshop board: job cards for vehicles and devices, with parts and
// labour, a status filter, and delivery against payment (UPI or cash: one
// sale of parts and labour, GST included, parts named like the shop's items
// lowering their stock).
class ServicesWorkshopScreen : public QWidget {
    Q_OBJECT
public:
    ServicesWorkshopScreen(AppContext& ctx, bool embedded, QWidget* parent = nullptr);

    static QString statusLabel(JobStatus s);
    void setFilter(std::optional<JobStatus> filter);
    std::optional<JobStatus> filter() const { return filter_; }
    // The ids of the cards shown, in order.
    QStringList shownJobs() const;
    QString openJobsText() const;
    QString partsValueText() const;
    QString laborValueText() const;

    QWidget* openNewJobDialog();
    void deliver(const QString& jobId, PayMode mode);
    QString noticeText() const;

private:
    void refresh();
    void onStateChanged(Changes what);

    AppContext& ctx_;
    bool embedded_;
    std::optional<JobStatus> filter_;
    StatTile* open_ = nullptr;
    StatTile* parts_ = nullptr;
    StatTile* labor_ = nullptr;
    QList<QPushButton*> chips_;
    QVBoxLayout* cards_ = nullptr;
    QStringList shown_;
    sectorui::Notice* notice_ = nullptr;
};

}  // namespace tijorix::ui
