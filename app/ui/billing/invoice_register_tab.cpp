#include "billing/invoice_register_tab.h"

#include "app/app_context.h"
#include "components/adaptive_grid.h"
#include "components/clamped_label.h"
#include "components/empty_state.h"
#include "components/page_body.h"
#include "components/section_card.h"
#include "components/stat_tile.h"
#include "components/status_pill.h"
#include "dashboard/dashboard_card.h"
#include "state/app_state.h"
#include "theme/app_layout.h"
#include "theme/app_theme.h"
#include "foundation/money.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {

void clear(QVBoxLayout* holder) {
    while (QLayoutItem* it = holder->takeAt(0)) {
        if (QWidget* w = it->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete it;
    }
}

QLabel* text(const QString& s, qreal pt, bool bold = false) {
    auto* l = new QLabel(s);
    QFont f = AppTheme::uiFont(pt);
    f.setBold(bold);
    l->setFont(f);
    return l;
}

}  // namespace

QString InvoiceRegisterTab::taxKind(const Invoice& invoice) {
    return invoice.igst > 0 ? QStringLiteral("IGST") : QStringLiteral("CGST+SGST");
}

bool InvoiceRegisterTab::matches(const Invoice& invoice, const QString& query) {
    if (query.isEmpty()) return true;
    const QString q = query.toLower();
    return invoice.invoiceNo.toLower().contains(q) || invoice.customerName.toLower().contains(q);
}

QString InvoiceRegisterTab::emptyTitle(const QString& query) {
    return query.isEmpty() ? QStringLiteral("Abhi koi invoice nahi bana")
                           : QStringLiteral("Koi bill \"") + query + QStringLiteral("\" se match nahi hua");
}

QString InvoiceRegisterTab::emptyMessage(const QString& query) {
    return query.isEmpty() ? QStringLiteral("\"New GST Bill\" tab kholiye aur pehla invoice banaiye.")
                           : QStringLiteral("Dusra bill number ya customer name try karein.");
}

QString InvoiceRegisterTab::dateText(const Invoice& invoice) {
    return QLocale(QLocale::English).toString(invoice.invoiceDate.date(), QStringLiteral("dd MMM yyyy"));
}

InvoiceRegisterTab::InvoiceRegisterTab(AppContext& ctx, bool embedded, Actions actions, QWidget* parent)
    : QWidget(parent), ctx_(ctx), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("invoiceRegisterTab"));

    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(14);
    statsHolder_ = new QVBoxLayout;
    statsHolder_->setContentsMargins(0, 0, 0, 0);
    v->addLayout(statsHolder_);

    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("invoiceSearch"));
    search_->setPlaceholderText(searchHint());
    search_->setMinimumHeight(38);
    clear_ = new QToolButton;
    clear_->setObjectName(QStringLiteral("clearSearch"));
    clear_->setText(QStringLiteral("✕"));
    clear_->setToolTip(QStringLiteral("Clear"));
    clear_->setAccessibleName(QStringLiteral("Clear"));
    clear_->setCursor(Qt::PointingHandCursor);
    clear_->setVisible(false);
    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(6);
    auto* glass = text(QStringLiteral("🔍"), 11);
    searchRow->addWidget(glass);
    searchRow->addWidget(search_, 1);
    searchRow->addWidget(clear_);
    v->addLayout(searchRow);

    registerHolder_ = new QVBoxLayout;
    registerHolder_->setContentsMargins(0, 0, 0, 0);
    v->addLayout(registerHolder_);
    v->addStretch(1);

    auto* body = new PageBody(column, embedded);
    body->setObjectName(QStringLiteral("registerBody"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(body);

    connect(search_, &QLineEdit::textChanged, this, [this](const QString& t) {
        query_ = t.trimmed();
        clear_->setVisible(!query_.isEmpty());
        rebuildRegister();
    });
    connect(clear_, &QToolButton::clicked, this, [this] { search_->clear(); });

    rebuild();
}

QList<Invoice> InvoiceRegisterTab::shownInvoices() const {
    QList<Invoice> out;
    for (const Invoice& inv : ctx_.state.invoices())
        if (matches(inv, query_)) out << inv;
    return out;
}

bool InvoiceRegisterTab::wideNow() const { return AppLayout::isWide(AppLayout::windowWidth(this)); }

void InvoiceRegisterTab::rebuild() {
    clear(statsHolder_);
    tiles_.clear();
    double revenue = 0, tax = 0;
    const QList<Invoice>& all = ctx_.state.invoices();
    for (const Invoice& inv : all) {
        revenue += inv.total;
        tax += inv.cgst + inv.sgst + inv.igst;
    }
    const ThemeColors& c = AppTheme::colors(this);
    auto* revenueTile = new StatTile(QStringLiteral("Billed Revenue"), money::inr(revenue, 0),
                                     QStringLiteral("+12.4% vs last mo"), StatTile::DeltaDirection::Up,
                                     QStringLiteral("💰"), c.brand);
    revenueTile->setObjectName(QStringLiteral("statRevenue"));
    auto* countTile = new StatTile(QStringLiteral("Total Invoices"), QString::number(all.size()),
                                   QStringLiteral("Active Counter"), StatTile::DeltaDirection::Up, QStringLiteral("🧾"),
                                   c.info);
    countTile->setObjectName(QStringLiteral("statCount"));
    auto* gstTile = new StatTile(QStringLiteral("GST Collected"), money::inr(tax, 0), QStringLiteral("Due 20th"),
                                 StatTile::DeltaDirection::Up, QStringLiteral("🏛"), c.accent);
    gstTile->setObjectName(QStringLiteral("statGst"));
    tiles_ = {revenueTile, countTile, gstTile};
    statsWidget_ = new AdaptiveGrid({revenueTile, countTile, gstTile}, 190, 12);
    statsWidget_->setObjectName(QStringLiteral("registerStats"));
    statsHolder_->addWidget(statsWidget_);
    rebuildRegister();
}

void InvoiceRegisterTab::rebuildRegister() {
    clear(registerHolder_);
    table_ = nullptr;
    cards_ = nullptr;
    empty_ = nullptr;
    wide_ = wideNow();
    const QList<Invoice> shown = shownInvoices();
    if (shown.isEmpty()) {
        empty_ = new EmptyState(QStringLiteral("🧾"), emptyTitle(query_), emptyMessage(query_));
        empty_->setObjectName(QStringLiteral("registerEmpty"));
        registerWidget_ = empty_;
    } else if (wide_) {
        registerWidget_ = buildTable(shown);
    } else {
        registerWidget_ = buildCards(shown);
    }
    registerHolder_->addWidget(registerWidget_);
}

void InvoiceRegisterTab::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (wideNow() != wide_) rebuildRegister();
}

void InvoiceRegisterTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (wideNow() != wide_) rebuildRegister();
}

QWidget* InvoiceRegisterTab::actionButtons(const Invoice& invoice) {
    auto* box = new QWidget;
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(4, 0, 4, 0);
    h->setSpacing(2);
    auto* print = new QToolButton;
    print->setObjectName(QStringLiteral("printButton"));
    print->setText(QStringLiteral("🖨"));
    print->setToolTip(QStringLiteral("Print Thermal Receipt"));
    print->setAccessibleName(QStringLiteral("Print Thermal Receipt"));
    print->setCursor(Qt::PointingHandCursor);
    auto* wa = new QToolButton;
    wa->setObjectName(QStringLiteral("whatsappButton"));
    wa->setText(QStringLiteral("💬"));
    wa->setToolTip(QStringLiteral("Send WhatsApp Summary"));
    wa->setAccessibleName(QStringLiteral("Send WhatsApp Summary"));
    wa->setCursor(Qt::PointingHandCursor);
    connect(print, &QToolButton::clicked, this, [this, invoice] {
        if (actions_.print) actions_.print(invoice);
    });
    connect(wa, &QToolButton::clicked, this, [this, invoice] {
        if (actions_.whatsApp) actions_.whatsApp(invoice);
    });
    h->addWidget(print);
    h->addWidget(wa);
    h->addStretch(1);
    return box;
}

QWidget* InvoiceRegisterTab::buildTable(const QList<Invoice>& shown) {
    const ThemeColors& c = AppTheme::colors(this);
    auto* header = new QWidget;
    auto* hv = new QVBoxLayout(header);
    hv->setContentsMargins(0, 0, 0, 0);
    hv->setSpacing(2);
    auto* title = text(QStringLiteral("GST Invoice Register (") + QString::number(shown.size()) + QLatin1Char(')'),
                       12.5, true);
    title->setObjectName(QStringLiteral("registerTitle"));
    hv->addWidget(title);
    auto* note = text(QStringLiteral("Showing latest tax invoices"), 9.5);
    note->setForegroundRole(QPalette::PlaceholderText);
    hv->addWidget(note);

    const QStringList heads{QStringLiteral("#"),       QStringLiteral("INVOICE NO"), QStringLiteral("DATE"),
                            QStringLiteral("CUSTOMER"), QStringLiteral("TYPE"),      QStringLiteral("TAXABLE"),
                            QStringLiteral("GST TAX"), QStringLiteral("TOTAL"),     QStringLiteral("ACTIONS")};
    auto* table = new QTableWidget(static_cast<int>(shown.size()), static_cast<int>(heads.size()));
    table->setObjectName(QStringLiteral("registerTable"));
    table->setHorizontalHeaderLabels(heads);
    table->verticalHeader()->hide();
    table->setFrameShape(QFrame::NoFrame);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->setTextElideMode(Qt::ElideRight);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    const int widths[] = {44, 112, 108, 200, 100, 104, 96, 108, 92};  // ~964: scrolls sideways when narrower
    for (int i = 0; i < heads.size(); ++i) table->setColumnWidth(i, widths[i]);
    table->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    table->horizontalHeader()->setMinimumSectionSize(40);
    constexpr int kRowH = 40;
    for (int r = 0; r < shown.size(); ++r) {
        const Invoice& inv = shown.at(r);
        const QString cells[] = {QString::number(r + 1),
                                 inv.invoiceNo,
                                 dateText(inv),
                                 inv.customerName,
                                 taxKind(inv),
                                 money::inr(inv.subtotal, 0),
                                 money::inr(inv.cgst + inv.sgst + inv.igst, 0),
                                 money::inr(inv.total, 0)};
        for (int col = 0; col < 8; ++col) {
            auto* item = new QTableWidgetItem(cells[col]);
            if (col >= 5) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (col == 1 || col == 7) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
            }
            if (col == 4) item->setForeground(inv.igst > 0 ? c.info : c.brand);
            if (col == 3) item->setToolTip(inv.customerName);
            table->setItem(r, col, item);
        }
        table->setCellWidget(r, 8, actionButtons(inv));
        table->setRowHeight(r, kRowH);
    }
    const int headerH = table->horizontalHeader()->sizeHint().height();
    table->setFixedHeight(headerH + kRowH * static_cast<int>(shown.size()) + 2 * table->frameWidth() +
                          table->horizontalScrollBar()->sizeHint().height() + 2);

    auto* card = new DashboardCard(nullptr, 16);
    card->setObjectName(QStringLiteral("registerTableBox"));
    card->column()->setSpacing(10);
    card->column()->addWidget(header);
    card->column()->addWidget(table);
    table_ = table;
    return card;
}

QWidget* InvoiceRegisterTab::buildCards(const QList<Invoice>& shown) {
    const ThemeColors& c = AppTheme::colors(this);
    auto* list = new QWidget;
    auto* lv = new QVBoxLayout(list);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(0);
    for (int i = 0; i < shown.size(); ++i) {
        const Invoice& inv = shown.at(i);
        if (i > 0) {
            auto* line = new QFrame;
            line->setFrameShape(QFrame::HLine);
            line->setFixedHeight(1);
            line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(c.border.name()));
            lv->addWidget(line);
        }
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("invoiceCard"));
        row->setProperty("invoiceId", inv.id);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 9, 0, 9);
        h->setSpacing(10);

        auto* left = new QVBoxLayout;
        left->setSpacing(3);
        auto* top = new QHBoxLayout;
        top->setSpacing(8);
        auto* no = text(inv.invoiceNo, 10.5, true);
        no->setObjectName(QStringLiteral("cardInvoiceNo"));
        top->addWidget(no);
        auto* kind = new StatusPill(taxKind(inv), inv.igst > 0 ? PillTone::Info : PillTone::Primary);
        kind->setObjectName(QStringLiteral("cardTaxKind"));
        top->addWidget(kind);
        top->addStretch(1);
        left->addLayout(top);
        auto* who = new ClampedLabel(inv.customerName + QStringLiteral(" · ") + dateText(inv));
        who->setObjectName(QStringLiteral("cardCustomer"));
        who->setFont(AppTheme::uiFont(9.5));
        who->setColorRole(ClampedLabel::ColorRole::Secondary);
        who->setMaxLines(1);
        left->addWidget(who);
        h->addLayout(left, 1);

        auto* right = new QVBoxLayout;
        right->setSpacing(3);
        auto* total = new QLabel(money::inr(inv.total, 0));
        total->setObjectName(QStringLiteral("cardTotal"));
        total->setFont(AppTheme::money(12));
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        right->addWidget(total);
        auto* tax = text(QStringLiteral("Tax ") + money::inr(inv.cgst + inv.sgst + inv.igst, 0), 9);
        tax->setObjectName(QStringLiteral("cardTax"));
        tax->setForegroundRole(QPalette::PlaceholderText);
        tax->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        right->addWidget(tax);
        h->addLayout(right);

        auto* more = new QToolButton;
        more->setObjectName(QStringLiteral("actionsButton"));
        more->setText(QStringLiteral("⋮"));
        more->setToolTip(QStringLiteral("Actions"));
        more->setAccessibleName(QStringLiteral("Actions"));
        more->setPopupMode(QToolButton::InstantPopup);
        more->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
        more->setCursor(Qt::PointingHandCursor);
        auto* menu = new QMenu(more);
        QAction* print = menu->addAction(QStringLiteral("Print on POS printer"));
        print->setObjectName(QStringLiteral("printAction"));
        QAction* wa = menu->addAction(QStringLiteral("Send on WhatsApp"));
        wa->setObjectName(QStringLiteral("whatsappAction"));
        connect(print, &QAction::triggered, this, [this, inv] {
            if (actions_.print) actions_.print(inv);
        });
        connect(wa, &QAction::triggered, this, [this, inv] {
            if (actions_.whatsApp) actions_.whatsApp(inv);
        });
        more->setMenu(menu);
        h->addWidget(more, 0, Qt::AlignVCenter);
        lv->addWidget(row);
    }
    auto* card = new SectionCard(QStringLiteral("Invoice Register"), QStringLiteral("Tap ⋮ se print, WhatsApp ya PDF share"),
                                 nullptr, list);
    card->setObjectName(QStringLiteral("registerCards"));
    cards_ = card;
    return card;
}

}  // namespace tijorix::ui
