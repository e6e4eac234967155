/*
 * Shows the month's GST sums as tiles and offers two ways out for the data: a GSTR-1 CSV and a
 * share of the newest invoice. The figures come ready summed from AppState and are redrawn by
 * refresh() when a relevant change is signalled. The export copies what it needs from the state,
 * reads the invoice rows in the background, then writes and shares the file in the completion
 * callback. `exporting_` spans that whole path, and each finished export ends with a notice and
 * gstr1Exported().
 */
#include "accounting/reports_screen.h"

#include "accounting/ca_accounting_service.h"
#include "app/app_context.h"
#include "billing/share_helper.h"
#include "components/clamped_label.h"
#include "components/feature_app_bar.h"
#include "components/inline_alert.h"
#include "components/layout_util.h"
#include "components/page_body.h"
#include "components/section_card.h"
#include "components/stat_tile.h"
#include "dashboard/dashboard_figures.h"
#include "db/db_service.h"
#include "foundation/log.h"
#include "foundation/money.h"
#include "foundation/owner_message.h"
#include "platform/app_paths.h"
#include "platform/background_task.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/private_files.h"
#include "records/period_figures.h"
#include "state/app_state.h"
#include "theme/app_theme.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tijorix::ui {

ReportsScreen::ReportsScreen(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("reportsScreen"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    appBar_ = new FeatureAppBar(titleText(), subtitleText());
    connect(appBar_, &FeatureAppBar::backRequested, this, &ReportsScreen::backRequested);
    v->addWidget(appBar_);

    const ThemeColors& c = AppTheme::colors(this);
    taxable_ = new StatTile(QStringLiteral("Taxable"), {}, {}, StatTile::DeltaDirection::Up, QStringLiteral("🧾"),
                            c.brand);
    taxable_->setObjectName(QStringLiteral("taxableTile"));
    cgstSgst_ = new StatTile(QStringLiteral("CGST/SGST"), {}, {}, StatTile::DeltaDirection::Up, QStringLiteral("🏛"),
                             c.accent);
    cgstSgst_->setObjectName(QStringLiteral("cgstSgstTile"));
    igst_ = new StatTile(QStringLiteral("IGST"), {}, {}, StatTile::DeltaDirection::Up, QStringLiteral("🚚"), c.info);
    igst_->setObjectName(QStringLiteral("igstTile"));
    auto* tiles = new QWidget;
    auto* grid = new QHBoxLayout(tiles);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    grid->addWidget(taxable_, 1);
    grid->addWidget(cgstSgst_, 1);
    grid->addWidget(igst_, 1);
    total_ = ClampedLabel::styled({}, 2, 1.0, QFont::DemiBold);
    total_->setObjectName(QStringLiteral("gstTotal"));
    auto* gstCard = new SectionCard(QStringLiteral("GST Summary (Current Month)"), columnOf({tiles, total_}, 12));

    exportButton_ = new QPushButton(QStringLiteral("Export GSTR-1 CSV (For CA)"));
    exportButton_->setObjectName(QStringLiteral("exportGstr1"));
    exportButton_->setCursor(Qt::PointingHandCursor);
    exportButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(exportButton_, &QPushButton::clicked, this, &ReportsScreen::exportGstr1);
    notice_ = new InlineAlert({}, PillTone::Success, QStringLiteral("✓"));
    notice_->setObjectName(QStringLiteral("reportsNotice"));
    notice_->hide();
    auto* exportNote = ClampedLabel::styled(
        QStringLiteral("CSV Excel compatible format with Invoice No, Date, Taxable, CGST, SGST, IGST, and Total."), 0,
        0.92, QFont::Normal, true);
    auto* exportCard = new SectionCard(QStringLiteral("CA Data Exports"), columnOf({exportButton_, exportNote, notice_}, 10));

    whatsAppButton_ = new QPushButton(QStringLiteral("Share Last Invoice via WhatsApp"));
    whatsAppButton_->setObjectName(QStringLiteral("shareLastInvoice"));
    whatsAppButton_->setProperty("tjxVariant", QStringLiteral("tonal"));
    whatsAppButton_->setCursor(Qt::PointingHandCursor);
    connect(whatsAppButton_, &QPushButton::clicked, this, &ReportsScreen::shareLastInvoice);
    auto* waNote = ClampedLabel::styled(QStringLiteral("Instant invoice bills and payment reminders directly on "
                                                       "customer WhatsApp with UPI link."),
                                        0, 0.92, QFont::Normal, true);
    auto* waCard = new SectionCard(QStringLiteral("WhatsApp Invoice Sharing"), columnOf({waNote, whatsAppButton_}, 10));

    auto* column = columnOf({gstCard, exportCard, waCard}, 14);
    v->addWidget(new PageBody(column, false), 1);

    // Other kinds of change are ignored here, so a figure added to refresh() from another part of
    // the state needs its flag in this test.
    connect(&ctx_.state, &AppState::changed, this, [this](Changes what) {
        if (what.testAnyFlags(Change::Figures | Change::Invoices | Change::Business | Change::Session)) refresh();
    });
    // The signal covers later changes; the first values have to be filled in by hand.
    refresh();
}

void ReportsScreen::refresh() {
    // This month's invoices as summed in SQL over the whole file.
    const InvoiceTotals& m = ctx_.state.periodFigures().invoicesMonth;
    const bool privacy = ctx_.state.privacyMode();
    // Every amount on the screen goes through this helper, so privacy mode masks the tiles and the
    // total alike. Amounts are shown without decimals.
    const auto shown = [privacy](double v) { return privacy ? DashboardFigures::masked() : money::inr(v, 0); };
    taxable_->setValue(shown(m.taxable));
    // CGST and SGST are shown as one sum, which is whatever tax is not IGST: with tax 1800 and
    // IGST 300 the tile shows 1500.
    cgstSgst_->setValue(shown(m.tax - m.igst));
    igst_->setValue(shown(m.igst));
    total_->setText(QStringLiteral("Total Estimated GST Payable: ") + shown(m.tax));
    // The button is offered just while there is an invoice to share, matching the early return in
    // shareLastInvoice().
    whatsAppButton_->setVisible(!ctx_.state.invoices().isEmpty());
}

QString ReportsScreen::totalText() const { return total_->text(); }

// isHidden() asks whether the notice itself was hidden. isVisible() would also be false while the
// screen is not on display, and the text would seem to be missing.
QString ReportsScreen::noticeText() const { return notice_->isHidden() ? QString() : notice_->text(); }

void ReportsScreen::showNotice(const QString& text, bool error) {
    noticeError_ = error;
    notice_->setTone(error ? PillTone::Danger : PillTone::Success);
    notice_->setText(text);
    notice_->show();
}

void ReportsScreen::exportGstr1() {
    // A second call during an export is dropped without a signal. The disabled button stops
    // clicks, but this method is public and can be called directly.
    if (exporting_) return;
    exporting_ = true;
    exportButton_->setEnabled(false);
    // The day is taken once, so the rows and the period in the file name belong to the same month
    // even if the export runs past midnight at the end of it.
    const QDate today = Platform::clock().now().date();
    const ReportPeriod month = ReportPeriod::month(today);
    // Path and business id are copied here, on the screen's thread, so that the background job
    // does not touch AppState.
    const QString dbPath = ctx_.state.dataFilePath();
    const QString biz = ctx_.state.businessId();
    // Result of the background read: either the rows, or an error text with no rows.
    struct Register {
        QList<GstrExport::InvoiceRow> rows;
        QString error;
    };
    runInBackground<Register>(
        this,
        [dbPath, biz, month]() -> Register {
            // The job opens its own read-only connection instead of using one that belongs to
            // another thread. Exceptions end here as text in `error`, because the outcome has to
            // reach the callback as a value.
            try {
                DbService db(dbPath);
                db.setAccess(DbService::Access::ReadOnly);
                Register r{GstrExport::invoicesOf(db, biz, month), {}};
                db.close();
                return r;
            } catch (const std::exception& e) {
                return {{}, QString::fromUtf8(e.what())};
            }
        },
        [this, today](Register r) {
            // Cleared before the result is looked at, so that a failed read or write also leaves
            // the export ready for another try.
            exporting_ = false;
            exportButton_->setEnabled(true);
            if (!r.error.isEmpty()) {
                // The technical text goes to the log, while the user gets a plain message with the
                // advice to try again.
                debugLog(QStringLiteral("ReportsScreen GSTR-1 read error: ") + r.error);
                showNotice(QStringLiteral("GSTR-1 export nahi ho paya: invoices padhne mein dikkat hui — dobara "
                                          "koshish karein."),
                           true);
                Q_EMIT gstr1Exported(false);
                return;
            }
            const std::optional<Business>& b = ctx_.state.business();
            const QString name = b ? b->name : QStringLiteral("Business");
            // With no business loaded the name falls back to "Business" and the GSTIN stays empty;
            // the export goes on in both cases. No rows do not stop it either, and the notice then
            // says 0 invoices.
            const QString gstin = b ? b->gstin.value_or(QString()) : QString();
            const QString period = today.toString(QStringLiteral("yyyy-MM"));
            QString path;
            // The folder is made before the file is written into it. A failure of either step
            // lands in the same handler, which reports it and leaves before anything is shared.
            try {
                const QString folder = Platform::paths().documentsDir();
                PrivateFiles::makeFolder(folder);
                path = GstrExport::exportTo(folder, name, gstin, r.rows, period);
            } catch (const std::exception& e) {
                showNotice(ownerMessage(QStringLiteral("GSTR-1 CSV save nahi ho payi"), e), true);
                Q_EMIT gstr1Exported(false);
                return;
            }
            const QString file = GstrExport::fileName(period);
            // Sharing comes after the file is saved, so a failed share loses nothing: the notice
            // turns to the error tone and points to the documents folder.
            if (ShareHelper::shareFile(path, QStringLiteral("GSTR-1 export ") + period))
                showNotice(QStringLiteral("GSTR-1 CSV exported: ") + file + QStringLiteral(" (%1 invoices)").arg(r.rows.size()),
                           false);
            else
                showNotice(QStringLiteral("GSTR-1 CSV save ho gayi (") + file +
                               QStringLiteral("), lekin share nahi ho payi — documents folder se bhejein."),
                           true);
            // Reports the written file, so it is true even when the share failed.
            Q_EMIT gstr1Exported(true);
        });
}

void ReportsScreen::shareLastInvoice() {
    const QList<Invoice>& invoices = ctx_.state.invoices();
    // The button may be hidden, but a direct call can still come with an empty list, where first()
    // must not be used.
    if (invoices.isEmpty()) return;
    const Invoice& inv = invoices.first();  // newest first
    ShareHelper::shareText(ShareHelper::waText(inv.invoiceNo, inv.total),
                           QStringLiteral("Tijorix Invoice ") + inv.invoiceNo);
}

}  // namespace tijorix::ui
