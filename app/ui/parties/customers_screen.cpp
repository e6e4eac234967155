#include "parties/customers_screen.h"

#include "app/app_context.h"
#include "services/app_services.h"
#include "components/adaptive_grid.h"
#include "components/auto_fit_text.h"
#include "components/clamped_label.h"
#include "components/empty_state.h"
#include "components/feature_app_bar.h"
#include "components/icon_badge.h"
#include "components/inline_alert.h"
#include "components/layout_util.h"
#include "components/page_body.h"
#include "components/section_card.h"
#include "components/stat_tile.h"
#include "components/status_pill.h"
#include "parties/customer_add_dialog.h"
#include "parties/customer_payment_dialog.h"
#include "parties/whatsapp_service.h"
#include "state/app_state.h"
#include "theme/app_layout.h"
#include "theme/app_theme.h"
#include "foundation/money.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace tijorix::ui {

namespace {

enum class Sign { owes, advance, settled };

Sign signOf(double balance) {
    // Balances are kept in paise; what rounds to nothing is settled.
    const double b = money::roundPaise(balance);
    return b > 0 ? Sign::owes : b < 0 ? Sign::advance : Sign::settled;
}

QColor balanceColor(const QWidget* w, double balance) {
    const ThemeColors& c = AppTheme::colors(w);
    switch (signOf(balance)) {
    case Sign::owes: return c.danger;
    case Sign::advance: return c.success;
    case Sign::settled: break;
    }
    return c.textMuted;
}

ClampedLabel* cell(const QString& text, qreal pt = 10, bool bold = false, int lines = 1) {
    auto* l = new ClampedLabel(text);
    QFont f = AppTheme::uiFont(pt);
    f.setBold(bold);
    l->setFont(f);
    l->setMaxLines(lines);
    QSizePolicy sp(QSizePolicy::Ignored, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    l->setSizePolicy(sp);
    return l;
}

// A table line with a hairline under it.
class RuledRow : public QWidget {
public:
    explicit RuledRow(bool header = false, QWidget* parent = nullptr) : QWidget(parent), header_(header) {}

protected:
    void paintEvent(QPaintEvent*) override {
        const ThemeColors& c = AppTheme::colors(this);
        QPainter p(this);
        if (header_) p.fillRect(rect(), c.surfaceAlt);
        p.setPen(QPen(c.border, 1));
        p.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
    }

private:
    bool header_;
};

// Column widths of the ledger table: fixed pixels, or a stretch share (< 0).
constexpr int kColumns[] = {34, -3, -2, -2, 112, 112, 92};

QHBoxLayout* tableLayout(QWidget* row) {
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(10, 8, 10, 8);
    h->setSpacing(10);
    return h;
}

void addColumn(QHBoxLayout* h, int column, QWidget* w, Qt::Alignment align = {}) {
    const int width = kColumns[column];  // negative: a stretch factor
    if (width < 0) {
        h->addWidget(w, -width, Qt::AlignVCenter);
        return;
    }
    if (w->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored) {
        // Text fills the column and aligns itself.
        QSizePolicy sp(QSizePolicy::Fixed, QSizePolicy::Preferred);
        sp.setHeightForWidth(true);
        w->setSizePolicy(sp);
        w->setFixedWidth(width);
        h->addWidget(w, 0, Qt::AlignVCenter);
        return;
    }
    auto* box = new QWidget;
    box->setFixedWidth(width);
    auto* bl = new QHBoxLayout(box);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->setSpacing(4);
    if (align & Qt::AlignRight) bl->addStretch(1);
    bl->addWidget(w);
    if (!(align & Qt::AlignRight)) bl->addStretch(1);
    h->addWidget(box, 0, Qt::AlignVCenter);
}

QToolButton* iconAction(const QString& glyph, const QString& label, const char* name) {
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setText(glyph);
    b->setToolTip(label);
    b->setAccessibleName(label);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(38, 34);
    QFont f = AppTheme::uiFont(13);
    f.setBold(true);
    b->setFont(f);
    return b;
}

}  // namespace

// ---- figures ------------------------------------------------------------------------------

CustomersScreen::Totals CustomersScreen::totalsOf(const QList<Customer>& customers) {
    Totals t;
    t.count = static_cast<int>(customers.size());
    for (const Customer& c : customers) {
        switch (signOf(c.balance)) {
        case Sign::owes:
            t.due += c.balance;
            ++t.dueCount;
            break;
        case Sign::advance: t.advance += -c.balance; break;
        case Sign::settled: break;
        }
    }
    return t;
}

bool CustomersScreen::matches(const Customer& c, const QString& query) {
    const QString q = query.trimmed().toLower();
    if (q.isEmpty()) return true;
    return c.name.toLower().contains(q) || c.phone.value_or(QString()).contains(q) ||
           c.gstin.value_or(QString()).toLower().contains(q);
}

QString CustomersScreen::balanceText(double balance) { return QStringLiteral("₹") + money::whole(std::abs(balance)); }

// ---- construction -------------------------------------------------------------------------

CustomersScreen::CustomersScreen(AppContext& ctx, bool embedded, QWidget* parent)
    : QWidget(parent), ctx_(ctx), embedded_(embedded), noticeTimer_(new QTimer(this)) {
    setObjectName(QStringLiteral("CustomersScreen"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    if (!embedded_) {
        titleAdd_ = addButton(QStringLiteral("Add Customer"), "titleAddCustomer");
        appBar_ = new FeatureAppBar(QStringLiteral("Customer & Udhaar Khata"), QString(), {titleAdd_});
        connect(appBar_, &FeatureAppBar::backRequested, this, &CustomersScreen::backRequested);
        root->addWidget(appBar_);
    }

    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(14);

    notice_ = new InlineAlert(QString(), PillTone::Success, QStringLiteral("⚠"));
    notice_->setVisible(false);
    v->addWidget(notice_);
    noticeTimer_->setSingleShot(true);
    noticeTimer_->setInterval(kNoticeMs);
    connect(noticeTimer_, &QTimer::timeout, notice_, &QWidget::hide);

    emptyHolder_ = new QWidget;
    emptyLayout_ = new QVBoxLayout(emptyHolder_);
    emptyLayout_->setContentsMargins(0, 0, 0, 0);
    v->addWidget(emptyHolder_);

    content_ = new QWidget;
    auto* cv = new QVBoxLayout(content_);
    cv->setContentsMargins(0, 0, 0, 0);
    cv->setSpacing(14);
    auto* tilesHolder = new QWidget;
    tilesLayout_ = new QVBoxLayout(tilesHolder);
    tilesLayout_->setContentsMargins(0, 0, 0, 0);
    cv->addWidget(tilesHolder);

    // The search box lives for the whole screen, so rebuilds keep its text
    // and focus.
    auto* searchRow = new QWidget;
    auto* sh = new QHBoxLayout(searchRow);
    sh->setContentsMargins(0, 0, 0, 0);
    sh->setSpacing(6);
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("customerSearch"));
    search_->setPlaceholderText(QStringLiteral("Search customer by name, phone number, or GSTIN..."));
    search_->setClearButtonEnabled(false);
    search_->setMinimumHeight(38);
    clear_ = new QToolButton;
    clear_->setObjectName(QStringLiteral("clearSearch"));
    clear_->setText(QStringLiteral("✕"));
    clear_->setToolTip(QStringLiteral("Clear"));
    clear_->setAccessibleName(QStringLiteral("Clear"));
    clear_->setVisible(false);
    sh->addWidget(new QLabel(QStringLiteral("🔍")));
    sh->addWidget(search_, 1);
    sh->addWidget(clear_);
    cv->addWidget(searchRow);
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        query_ = text;
        clear_->setVisible(!query_.isEmpty());
        rebuildList();
    });
    connect(clear_, &QToolButton::clicked, this, [this] { search_->clear(); });

    auto* listHolder = new QWidget;
    listLayout_ = new QVBoxLayout(listHolder);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    cv->addWidget(listHolder);

    if (embedded_) {
        auto* add = addButton(QStringLiteral("Add Party / नया ग्राहक"), "embeddedAddParty");
        add->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        add->setMinimumHeight(42);
        cv->addWidget(add);
    }
    v->addWidget(content_);
    v->addStretch(1);

    root->addWidget(new PageBody(column, embedded_), 1);

    connect(&ctx_.state, &AppState::changed, this, &CustomersScreen::rebuild);
    rebuild();
}

CustomersScreen::~CustomersScreen() = default;

QPushButton* CustomersScreen::addButton(const QString& text, const char* name) {
    auto* b = new QPushButton(QStringLiteral("+ ") + text);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(text);
    b->setProperty("tjxVariant", QStringLiteral("primary"));
    b->setCursor(Qt::PointingHandCursor);
    connect(b, &QPushButton::clicked, this, [this] { openAddDialog(); });
    return b;
}

void CustomersScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppTheme::colors(this).background);
}

bool CustomersScreen::wantsTable() const { return AppLayout::isWide(AppLayout::windowWidth(this)); }

void CustomersScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (wantsTable() != table_) rebuildList();
}

void CustomersScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (wantsTable() != table_) rebuildList();
}

// ---- contents -----------------------------------------------------------------------------

QList<Customer> CustomersScreen::shownCustomers() const {
    QList<Customer> out;
    for (const Customer& c : ctx_.state.customers())
        if (matches(c, query_)) out << c;
    return out;
}

void CustomersScreen::setQuery(const QString& text) { search_->setText(text); }

void CustomersScreen::rebuild() {
    const QList<Customer>& all = ctx_.state.customers();
    const Totals totals = totalsOf(all);
    if (appBar_) {
        appBar_->setSubtitle(all.isEmpty() ? QStringLiteral("Parties, balance aur reminders")
                                           : QString::number(totals.dueCount) +
                                                 QStringLiteral(" parties ka udhaar baki"));
        titleAdd_->setVisible(!all.isEmpty());
    }

    clearLayout(emptyLayout_);
    clearLayout(tilesLayout_);
    tiles_.clear();
    if (all.isEmpty()) {
        auto* button = new QPushButton(QStringLiteral("Add Customer"));
        button->setObjectName(QStringLiteral("emptyAddCustomer"));
        button->setProperty("tjxVariant", QStringLiteral("primary"));
        connect(button, &QPushButton::clicked, this, [this] { openAddDialog(); });
        emptyLayout_->addWidget(new EmptyState(QStringLiteral("👥"), QStringLiteral("Koi customer add nahi hai"),
                                               QStringLiteral("Pehla party add karein — udhaar khata tab shuru hota hai."),
                                               button));
        emptyHolder_->setVisible(true);
        content_->setVisible(false);
        clearLayout(listLayout_);
        return;
    }
    emptyHolder_->setVisible(false);
    content_->setVisible(true);
    QWidget* tiles = buildTiles(totals);
    tilesLayout_->addWidget(tiles);
    tiles->show();
    rebuildList();
}

QWidget* CustomersScreen::buildTiles(const Totals& t) {
    const ThemeColors& c = AppTheme::colors(this);
    struct Tile {
        QString label, value, caption, icon;
        QColor accent;
    };
    const Tile tiles[] = {
        {QStringLiteral("Total Udhaar (Dena Baki)"), QStringLiteral("₹") + money::whole(t.due),
         t.dueCount > 0 ? QString::number(t.dueCount) + QStringLiteral(" parties baki") : QStringLiteral("Sab clear"),
         QStringLiteral("⏳"), c.danger},
        {QStringLiteral("Advance Mila Hua"), QStringLiteral("₹") + money::whole(t.advance),
         QStringLiteral("In advance credit"), QStringLiteral("💰"), c.success},
        {QStringLiteral("Total Khata Parties"), QString::number(t.count), QStringLiteral("Active Directory"),
         QStringLiteral("👥"), c.brand},
    };
    QList<QWidget*> widgets;
    for (const Tile& s : tiles) {
        auto* tile = new StatTile(s.label, s.value, {}, StatTile::DeltaDirection::Up, s.icon, s.accent);
        tile->setObjectName(QStringLiteral("customerTile"));
        // The caption goes under the value, in place of a change figure.
        auto* caption = new ClampedLabel(s.caption);
        caption->setObjectName(QStringLiteral("tileCaption"));
        caption->setFont(AppTheme::uiFont(9.5));
        caption->setColorRole(ClampedLabel::ColorRole::Secondary);
        caption->setMaxLines(1);
        if (auto* col = qobject_cast<QVBoxLayout*>(tile->layout()))
            col->insertWidget(col->indexOf(tile->valueText()) + 1, caption);
        tiles_ << tile;
        widgets << tile;
    }
    return new AdaptiveGrid(widgets, 180, 10);
}

void CustomersScreen::rebuildList() {
    clearLayout(listLayout_);
    table_ = wantsTable();
    if (ctx_.state.customers().isEmpty()) return;
    const QList<Customer> shown = shownCustomers();
    if (shown.isEmpty()) {
        auto* none = new EmptyState(QStringLiteral("🔍"), QStringLiteral("Koi match nahi mila"),
                                    QLatin1Char('"') + query_ +
                                        QStringLiteral("\" se koi party nahi mili. Spelling badal kar dekhein."),
                                    nullptr, true);
        none->setObjectName(QStringLiteral("noMatch"));
        listLayout_->addWidget(none);
        none->show();  // at once, not at the next turn of the event loop
        return;
    }
    QWidget* list = table_ ? buildTable(shown) : buildCards(shown);
    listLayout_->addWidget(list);
    list->show();
}

QWidget* CustomersScreen::buildTable(const QList<Customer>& shown) {
    auto* table = new QWidget;
    table->setObjectName(QStringLiteral("customerTable"));
    auto* v = new QVBoxLayout(table);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    auto* header = new RuledRow(true);
    auto* hh = tableLayout(header);
    const char* heads[] = {"#", "PARTY NAME", "PHONE NUMBER", "GSTIN", "STATUS", "BALANCE", "ACTIONS"};
    for (int i = 0; i < 7; ++i) {
        auto* l = cell(QString::fromLatin1(heads[i]));
        l->setFont(AppTheme::eyebrow());
        l->setColorRole(ClampedLabel::ColorRole::Secondary);
        if (i == 5) l->setAlignment(Qt::AlignRight | Qt::AlignTop);
        addColumn(hh, i, l, i == 5 ? Qt::AlignRight : Qt::Alignment{});
    }
    v->addWidget(header);

    int position = 0;
    for (const Customer& c : shown) {
        auto* row = new RuledRow;
        row->setObjectName(QStringLiteral("customerRow"));
        row->setProperty("customerId", c.id);
        auto* h = tableLayout(row);
        addColumn(h, 0, cell(QString::number(++position)));
        addColumn(h, 1, cell(c.name, 10.5, true, 2));
        addColumn(h, 2, cell(c.phone.value_or(QStringLiteral("—"))));
        addColumn(h, 3, cell(c.gstin.value_or(QStringLiteral("—"))));
        const Sign sign = signOf(c.balance);
        auto* pill = sign == Sign::owes      ? new StatusPill(QStringLiteral("Udhaar Baki"), PillTone::Danger)
                     : sign == Sign::advance ? new StatusPill(QStringLiteral("Advance"), PillTone::Info)
                                             : new StatusPill(QStringLiteral("Nill Clear"), PillTone::Success);
        addColumn(h, 4, pill);
        auto* amount = cell(balanceText(c.balance));
        amount->setObjectName(QStringLiteral("balance"));
        amount->setFont(AppTheme::money(11.5));
        amount->setAlignment(Qt::AlignRight | Qt::AlignTop);
        const double balance = c.balance;
        amount->setColorFunction([amount, balance] { return balanceColor(amount, balance); });
        addColumn(h, 5, amount, Qt::AlignRight);

        auto* actions = new QWidget;
        auto* ah = new QHBoxLayout(actions);
        ah->setContentsMargins(0, 0, 0, 0);
        ah->setSpacing(4);
        if (sign == Sign::owes && c.phone && !c.phone->trimmed().isEmpty()) {
            auto* remind = iconAction(QStringLiteral("💬"), QStringLiteral("Send WhatsApp Reminder"), "remindButton");
            connect(remind, &QToolButton::clicked, this, [this, c] { sendReminder(c); });
            ah->addWidget(remind);
        } else {
            ah->addSpacing(38 + ah->spacing());  // the payment button keeps its place
        }
        auto* pay = iconAction(QStringLiteral("₹"), QStringLiteral("Add Udhaar / Payment"), "paymentButton");
        connect(pay, &QToolButton::clicked, this, [this, c] { openPaymentDialog(c); });
        ah->addWidget(pay);
        addColumn(h, 6, actions);
        v->addWidget(row);
    }

    auto* add = new QPushButton(QStringLiteral("+ Add Customer"));
    add->setObjectName(QStringLiteral("tableAddCustomer"));
    add->setAccessibleName(QStringLiteral("Add Customer"));
    add->setProperty("tjxVariant", QStringLiteral("tonal"));
    connect(add, &QPushButton::clicked, this, [this] { openAddDialog(); });
    return new SectionCard(QStringLiteral("Customer Ledger (") + QString::number(shown.size()) +
                               QStringLiteral(" parties)"),
                           QString(), add, table, QMargins(12, 14, 12, 12));
}

QWidget* CustomersScreen::buildCards(const QList<Customer>& shown) {
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("customerCards"));
    auto* v = new QVBoxLayout(list);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    for (const Customer& c : shown) v->addWidget(buildCardRow(c));

    const bool searching = !query_.trimmed().isEmpty();
    QPushButton* add = nullptr;
    if (!embedded_) {
        add = new QPushButton(QStringLiteral("+ Add Party"));
        add->setObjectName(QStringLiteral("cardsAddParty"));
        add->setAccessibleName(QStringLiteral("Add Party"));
        add->setProperty("tjxVariant", QStringLiteral("tonal"));
        connect(add, &QPushButton::clicked, this, [this] { openAddDialog(); });
    }
    return new SectionCard(searching ? QStringLiteral("Search results (") + QString::number(shown.size()) +
                                           QLatin1Char(')')
                                     : QStringLiteral("Udhaar Khata"),
                           searching ? QString() : QStringLiteral("Balance, reminder aur settlement — sab ek jagah"),
                           add, list, QMargins(14, 14, 10, 8));
}

QWidget* CustomersScreen::buildCardRow(const Customer& c) {
    auto* row = new RuledRow;
    row->setObjectName(QStringLiteral("customerRow"));
    row->setProperty("customerId", c.id);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(2, 10, 0, 10);
    h->setSpacing(10);

    const QString trimmed = c.name.trimmed();
    const QString letter = trimmed.isEmpty() ? QStringLiteral("C") : trimmed.left(1).toUpper();
    auto* badge = new IconBadge(letter, 40, IconBadge::Shape::Circle);
    const Sign sign = signOf(c.balance);
    badge->setTone(sign == Sign::owes ? PillTone::Danger : sign == Sign::advance ? PillTone::Success : PillTone::Neutral);
    h->addWidget(badge, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(cell(c.name, 10.5, true, 2));
    auto* meta = new QHBoxLayout;
    meta->setSpacing(6);
    meta->addWidget(sign == Sign::owes      ? new StatusPill(QStringLiteral("Baki"), PillTone::Danger)
                    : sign == Sign::advance ? new StatusPill(QStringLiteral("Advance"), PillTone::Success)
                                            : new StatusPill(QStringLiteral("Chukta"), PillTone::Neutral));
    if (c.phone && !c.phone->trimmed().isEmpty()) {
        auto* phone = cell(*c.phone, 9.5);
        phone->setColorRole(ClampedLabel::ColorRole::Secondary);
        meta->addWidget(phone, 1);
    } else {
        meta->addStretch(1);
    }
    texts->addLayout(meta);
    h->addLayout(texts, 1);

    auto* money = new QVBoxLayout;
    money->setSpacing(2);
    auto* amount = new ClampedLabel(balanceText(c.balance));
    amount->setObjectName(QStringLiteral("balance"));
    amount->setFont(AppTheme::money(13));
    amount->setMaxLines(1);
    amount->setAlignment(Qt::AlignRight | Qt::AlignTop);
    const double balance = c.balance;
    amount->setColorFunction([amount, balance] { return balanceColor(amount, balance); });
    auto* words = new ClampedLabel(sign == Sign::owes      ? QStringLiteral("Lena hai")
                                   : sign == Sign::advance ? QStringLiteral("Jama hai")
                                                           : QStringLiteral("Nil"));
    words->setObjectName(QStringLiteral("balanceWords"));
    words->setFont(AppTheme::uiFont(9));
    words->setMaxLines(1);
    words->setAlignment(Qt::AlignRight | Qt::AlignTop);
    words->setColorFunction([words, balance] { return balanceColor(words, balance); });
    money->addWidget(amount);
    money->addWidget(words);
    auto* moneyBox = new QWidget;
    moneyBox->setLayout(money);
    money->setContentsMargins(0, 0, 0, 0);
    moneyBox->setMinimumWidth(std::max(72, amount->naturalWidth() + 4));
    h->addWidget(moneyBox, 0, Qt::AlignVCenter);

    auto* more = new QToolButton;
    more->setObjectName(QStringLiteral("customerActions"));
    more->setProperty("customerId", c.id);
    more->setText(QStringLiteral("⋮"));
    more->setToolTip(QStringLiteral("Actions / कार्य"));
    more->setAccessibleName(QStringLiteral("Actions / कार्य"));
    more->setPopupMode(QToolButton::InstantPopup);
    more->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    more->setFixedSize(32, 36);
    auto* menu = new QMenu(more);
    if (c.phone && !c.phone->trimmed().isEmpty())
        connect(menu->addAction(QStringLiteral("Call customer")), &QAction::triggered, this,
                [this, c] { callCustomer(c); });
    QAction* remind = menu->addAction(QStringLiteral("WhatsApp reminder"));
    // Only something owed can be reminded of, and only over a phone number.
    remind->setEnabled(money::roundRupee(c.balance) > 0 && c.phone && !c.phone->trimmed().isEmpty());
    connect(remind, &QAction::triggered, this, [this, c] { sendReminder(c); });
    connect(menu->addAction(QStringLiteral("Record payment / Udhaar")), &QAction::triggered, this,
            [this, c] { openPaymentDialog(c); });
    more->setMenu(menu);
    h->addWidget(more, 0, Qt::AlignVCenter);
    return row;
}

// ---- actions ------------------------------------------------------------------------------

CustomerAddDialog* CustomersScreen::openAddDialog() {
    auto* dialog = new CustomerAddDialog(ctx_.state, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

CustomerPaymentDialog* CustomersScreen::openPaymentDialog(const Customer& customer) {
    auto* dialog = new CustomerPaymentDialog(ctx_.state, customer, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        if (const auto amount = dialog->recordedAmount())
            showNotice(CustomerPaymentDialog::recordedNotice(*amount), false);
    });
    dialog->open();
    return dialog;
}

void CustomersScreen::sendReminder(const Customer& customer) {
    const auto& business = ctx_.state.business();
    if (!business) return;
    QString error;
    if (!ctx_.services.whatsApp().sendPaymentReminder(*business, customer, &error) && !error.isEmpty())
        showNotice(error, true);
}

void CustomersScreen::callCustomer(const Customer& customer) {
    ctx_.services.whatsApp().makePhoneCall(customer.phone.value_or(QString()));
}

void CustomersScreen::showNotice(const QString& text, bool error) {
    noticeError_ = error;
    notice_->setText(text);
    notice_->setTone(error ? PillTone::Danger : PillTone::Success);
    // A success text carries its own check mark.
    notice_->iconBadge()->setGlyph(QStringLiteral("⚠"));
    notice_->iconBadge()->setVisible(error);
    notice_->setVisible(true);
    noticeTimer_->start();
}

QString CustomersScreen::noticeText() const { return notice_->isVisibleTo(this) ? notice_->text() : QString(); }

bool CustomersScreen::noticeIsError() const { return noticeError_; }

}  // namespace tijorix::ui
