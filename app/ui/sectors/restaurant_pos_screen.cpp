/*
 * Runs a restaurant counter: dishes tapped on a menu collect in a cart, which is then either paid
 * on the spot or sent to the kitchen to be paid later. Cart changes go through addDish, decrease,
 * removeLine and clearCart, which redraw the bill and the menu themselves. Orders, tables and
 * kitchen tickets live in AppState instead: the screen changes them through runSectorOperation and
 * redraws them when AppState::changed reports sector records. A failed operation surfaces as an
 * exception, which is turned into a notice. A sale is saved before it is announced on the
 * soundbox, and the cart is emptied after the save has succeeded, so a failed save leaves the bill
 * in place.
 */
#include "sectors/restaurant_pos_screen.h"

#include "app/app_context.h"
#include "components/terminal_header.h"
#include "devices/soundbox_service.h"
#include "devices/thermal_printer_service.h"
#include "foundation/money.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/share_service.h"
#include "sectors/sector_ui.h"
#include "services/app_services.h"
#include "state/app_state.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>

#include <algorithm>

namespace tijorix::ui {

using namespace sectorui;

namespace {

const QColor kAccent(0xEA, 0x58, 0x0C);

// A dish on the touch menu; a click adds it to the bill.
class DishCard : public Card {
public:
    // The card is a snapshot: the quantity is drawn once, here, and is not updated later. A
    // changed cart shows up because refreshMenu throws the cards away and builds new ones.
    DishCard(const RestaurantPosScreen::Dish& d, int inCart, std::function<void()> onClick)
        : onClick_(std::move(onClick)) {
        setObjectName(QStringLiteral("dish:") + d.name);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(112);
        setAccessibleName(d.name);
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(12, 10, 12, 10);
        v->setSpacing(4);
        auto* top = new QHBoxLayout;
        auto* mark = new QLabel(QStringLiteral("●"));
        // A green dot marks a vegetarian dish, a red dot one that is not.
        mark->setStyleSheet(QStringLiteral("color: %1;").arg(d.veg ? QStringLiteral("#16A34A") : QStringLiteral("#DC2626")));
        top->addWidget(mark);
        top->addWidget(text(d.category, 8.5, false, true), 1);
        // A dish already in the cart gets an "x2"-style badge and an accent outline, so the
        // cashier sees on the menu what has been ordered. At zero both are left out.
        if (inCart > 0) {
            top->addWidget(chip(QStringLiteral("x") + QString::number(inCart), PillTone::Primary));
            setOutline(kAccent);
        }
        v->addLayout(top);
        auto* name = text(d.name, 10.5, true);
        // Limits the name to two text lines plus 2 pixels, so that a long name cannot push the
        // price row out of the fixed 112 pixel height. With a line spacing of 17 the limit is 36.
        name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
        v->addWidget(name, 1);
        auto* bottom = new QHBoxLayout;
        bottom->addWidget(text(rupees(d.rate), 10.5, true), 1);
        bottom->addWidget(text(QStringLiteral("+"), 14, true));
        v->addLayout(bottom);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The release has to fall inside the card, so dragging off it before letting go cancels
        // the tap. The callback comes last because it leads through addDish to refreshMenu, which
        // clears the grid this card sits in.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) onClick_();
    }

private:
    std::function<void()> onClick_;
};

// The scroll area takes ownership of the content, and resizable mode lets the content follow the
// width of the view. Qt wants the content's layout set before setWidget, so callers attach theirs
// first.
QScrollArea* scrolled(QWidget* content) {
    auto* s = new QScrollArea;
    s->setWidgetResizable(true);
    s->setFrameShape(QFrame::NoFrame);
    s->setWidget(content);
    return s;
}

QString statusText(KotStatus s) { return kotStatusName(s).toUpper(); }

// The switch has no default, which lets the compiler warn when a status is added to the enum. The
// return after it serves a value outside the listed ones.
PillTone statusTone(KotStatus s) {
    switch (s) {
    case KotStatus::pending: return PillTone::Warning;
    case KotStatus::cooking: return PillTone::Info;
    case KotStatus::ready: return PillTone::Success;
    case KotStatus::served: return PillTone::Neutral;
    }
    return PillTone::Neutral;
}

}  // namespace

// The list is built on the first call and shared after that, so references to it stay valid. The
// dish name acts as the key that addDish, refreshMenu and the cart lines match on, so two dishes
// must not share a name, not even with different portions.
const QList<RestaurantPosScreen::Dish>& RestaurantPosScreen::menu() {
    static const QList<Dish> dishes = {
        {QStringLiteral("Paneer Butter Masala"), 320, QStringLiteral("Main Course"), true, QStringLiteral("Full")},
        {QStringLiteral("Dal Tadka (Double Fry)"), 210, QStringLiteral("Main Course"), true, QStringLiteral("Full")},
        {QStringLiteral("Butter Naan"), 45, QStringLiteral("Breads"), true, QStringLiteral("Regular")},
        {QStringLiteral("Garlic Roti"), 35, QStringLiteral("Breads"), true, QStringLiteral("Regular")},
        {QStringLiteral("Veg Dum Biryani"), 280, QStringLiteral("Rice"), true, QStringLiteral("Full")},
        {QStringLiteral("Chicken Tikka Masala"), 360, QStringLiteral("Main Course"), false, QStringLiteral("Full")},
        {QStringLiteral("Mutton Rogan Josh"), 440, QStringLiteral("Main Course"), false, QStringLiteral("Full")},
        {QStringLiteral("Masala Papad (Fry)"), 60, QStringLiteral("Starters"), true, QStringLiteral("Regular")},
        {QStringLiteral("Paneer Tikka Starter"), 260, QStringLiteral("Starters"), true, QStringLiteral("Full")},
        {QStringLiteral("Chicken 65 (Crispy)"), 290, QStringLiteral("Starters"), false, QStringLiteral("Full")},
        {QStringLiteral("Jeera Rice"), 140, QStringLiteral("Rice"), true, QStringLiteral("Full")},
        {QStringLiteral("Cold Coffee with Ice Cream"), 140, QStringLiteral("Beverages"), true, QStringLiteral("Regular")},
        {QStringLiteral("Fresh Lime Soda"), 70, QStringLiteral("Beverages"), true, QStringLiteral("Regular")},
        {QStringLiteral("Sizzling Brownie with Ice Cream"), 180, QStringLiteral("Desserts"), true, QStringLiteral("Regular")},
        {QStringLiteral("Gulab Jamun (2 pcs)"), 80, QStringLiteral("Desserts"), true, QStringLiteral("Regular")},
    };
    return dishes;
}

// These texts are compared literally with the category of each dish. A dish whose category is
// missing here could be found under "All" but under no chip of its own. "All" itself is the
// special value that visibleDishes tests for.
const QStringList& RestaurantPosScreen::categories() {
    static const QStringList c = {QStringLiteral("All"),      QStringLiteral("Main Course"), QStringLiteral("Breads"),
                                  QStringLiteral("Rice"),     QStringLiteral("Starters"),    QStringLiteral("Beverages"),
                                  QStringLiteral("Desserts")};
    return c;
}

// Builds the widgets first and fills them afterwards, since the refresh methods write into layouts
// and labels made by buildBilling and buildKitchen. The bill, menu and tabs take their first
// content from the direct refresh calls at the end, not from a state change.
RestaurantPosScreen::RestaurantPosScreen(AppContext& ctx, bool embedded, QWidget* parent)
    : QWidget(parent), ctx_(ctx), embedded_(embedded) {
    setObjectName(QStringLiteral("restaurantPosScreen"));
    tabs_ = new QTabBar;
    tabs_->addTab(QStringLiteral("Quick Billing Counter"));
    tabs_->addTab(QStringLiteral("Live Kitchen (KDS)"));
    tabs_->setExpanding(false);
    header_ = new TerminalHeader(QStringLiteral("🍽️"), QStringLiteral("Restaurant & F&B Quick POS"),
                                 QStringLiteral("Touch menu · Live KOT · 5% F&B GST · UPI & Soundbox"), nullptr, tabs_,
                                 kAccent);
    pages_ = new QStackedWidget;
    // The page order must match the tab order, because the tab index is passed straight on as the
    // page index: 0 is billing, 1 is the kitchen.
    pages_->addWidget(buildBilling());
    pages_->addWidget(buildKitchen());
    connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);

    notice_ = new Notice;
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(header_);
    auto* noticeRow = new QHBoxLayout;
    noticeRow->setContentsMargins(16, 8, 16, 0);
    noticeRow->addWidget(notice_);
    v->addLayout(noticeRow);
    v->addWidget(pages_, 1);

    connect(&ctx_.state, &AppState::changed, this, &RestaurantPosScreen::onStateChanged);
    refreshMenu();
    refreshBill();
    refreshTables();
    refreshKitchen();
    refreshTabs();
}

// ---- layout --------------------------------------------------------------------------------

QWidget* RestaurantPosScreen::buildBilling() {
    auto* page = new QWidget;
    split_ = new QBoxLayout(QBoxLayout::LeftToRight, page);
    split_->setContentsMargins(16, 12, 16, 16);
    split_->setSpacing(16);

    menuPane_ = new QWidget;
    auto* mv = new QVBoxLayout(menuPane_);
    mv->setContentsMargins(0, 0, 0, 0);
    mv->setSpacing(10);
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("dishSearch"));
    search_->setPlaceholderText(QStringLiteral("Search food dishes (e.g. Biryani, Naan)..."));
    search_->setClearButtonEnabled(true);
    // Typing and calls from code both end in setQuery, so the filter has a single way in.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& t) { setQuery(t); });
    mv->addWidget(search_);
    auto* chipsRow = new QHBoxLayout;
    chipsRow->setSpacing(6);
    for (const QString& c : categories()) {
        auto* b = button(c, QStringLiteral("tonal"));
        b->setCheckable(true);
        // The chips are independent checkable buttons without a button group. Clicking the active
        // chip would switch it off, but setCategory then sets the state of the whole row again, so
        // the chosen one stays lit.
        b->setChecked(c == category_);
        connect(b, &QPushButton::clicked, this, [this, c] { setCategory(c); });
        categoryChips_ << b;
        chipsRow->addWidget(b);
    }
    chipsRow->addStretch(1);
    auto* chipsHost = new QWidget;
    // The layout is attached before the host goes into the scroll area, and it also has to be
    // there for the size hint read below.
    chipsHost->setLayout(chipsRow);
    auto* chipsScroll = scrolled(chipsHost);
    chipsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is fixed from the chips' own size hint, so the strip stays one row high and
    // scrolls sideways when the categories do not fit.
    chipsScroll->setFixedHeight(chipsHost->sizeHint().height() + 12);
    mv->addWidget(chipsScroll);
    dishHost_ = new QWidget;
    dishGrid_ = new QGridLayout(dishHost_);
    dishGrid_->setContentsMargins(0, 0, 0, 0);
    dishGrid_->setSpacing(10);
    mv->addWidget(scrolled(dishHost_), 1);

    billPane_ = buildBillPanel();
    // The menu gets six parts of the width and the bill four. placePanels changes these factors
    // when the screen becomes narrow.
    split_->addWidget(menuPane_, 6);
    split_->addWidget(billPane_, 4);
    return page;
}

// Creates the bill's widgets without cart content. refreshBill fills the lines and amounts, and
// refreshTables fills the list of running tables at the bottom.
QWidget* RestaurantPosScreen::buildBillPanel() {
    auto* card = new Card;
    card->setObjectName(QStringLiteral("liveBill"));
    auto* v = new QVBoxLayout(card);
    v->setContentsMargins(14, 12, 14, 12);
    v->setSpacing(8);

    auto* top = new QHBoxLayout;
    auto* tokenCol = new QVBoxLayout;
    tokenCol->setSpacing(2);
    tokenCol->addWidget(text(QStringLiteral("Table / Token #"), 8.5, false, true));
    // The token is free text, so the cashier can type a table name over it. The text goes along
    // with the order on payment or printing, and clearCart replaces it with the next number.
    token_ = new QLineEdit(QStringLiteral("Token #101"));
    token_->setObjectName(QStringLiteral("tokenField"));
    tokenCol->addWidget(token_);
    top->addLayout(tokenCol, 1);
    dineIn_ = button(QStringLiteral("Dine-In"), QStringLiteral("tonal"));
    parcel_ = button(QStringLiteral("Parcel"), QStringLiteral("tonal"));
    // A button group is exclusive by default, so choosing one of the two releases the other.
    auto* group = new QButtonGroup(card);
    for (QPushButton* b : {dineIn_, parcel_}) {
        b->setCheckable(true);
        group->addButton(b);
        top->addWidget(b, 0, Qt::AlignBottom);
    }
    dineIn_->setChecked(true);
    clear_ = button(QStringLiteral("Clear Cart"), QStringLiteral("outline"));
    connect(clear_, &QPushButton::clicked, this, &RestaurantPosScreen::clearCart);
    top->addWidget(clear_, 0, Qt::AlignBottom);
    v->addLayout(top);

    auto* linesHost = new QWidget;
    lines_ = new QVBoxLayout(linesHost);
    lines_->setContentsMargins(0, 0, 0, 0);
    lines_->setSpacing(6);
    v->addWidget(scrolled(linesHost), 1);

    // Adds one label and amount row and hands the amount label back through the pointer reference,
    // which is how subtotal_, gst_ and net_ get their widgets. The labels must exist before the
    // first refreshBill.
    auto totalRow = [&](const QString& label, QLabel*& value, bool strong) {
        auto* h = new QHBoxLayout;
        h->addWidget(text(label, strong ? 11.5 : 10, strong, !strong), 1);
        value = text(QString(), strong ? 13 : 10.5, true);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(value);
        v->addLayout(h);
    };
    totalRow(QStringLiteral("Food Subtotal:"), subtotal_, false);
    totalRow(QStringLiteral("GST (2.5% CGST + 2.5% SGST):"), gst_, false);
    totalRow(QStringLiteral("Net Payable:"), net_, true);
    net_->setObjectName(QStringLiteral("netPayable"));

    auto* buttons = new QHBoxLayout;
    upi_ = button(QStringLiteral("UPI QR"), QStringLiteral("tonal"));
    cash_ = button(QStringLiteral("Cash Paid"), QStringLiteral("primary"));
    print_ = button(QStringLiteral("Print KOT & Bill"), QStringLiteral("outline"));
    connect(upi_, &QPushButton::clicked, this, &RestaurantPosScreen::payUpi);
    connect(cash_, &QPushButton::clicked, this, &RestaurantPosScreen::payCash);
    connect(print_, &QPushButton::clicked, this, &RestaurantPosScreen::printKotAndBill);
    buttons->addWidget(upi_);
    buttons->addWidget(cash_);
    buttons->addWidget(print_);
    v->addLayout(buttons);

    v->addWidget(text(QStringLiteral("Running Tables (unpaid)"), 10, true));
    tables_ = new QVBoxLayout;
    tables_->setSpacing(4);
    v->addLayout(tables_);
    return card;
}

QWidget* RestaurantPosScreen::buildKitchen() {
    auto* host = new QWidget;
    tickets_ = new QVBoxLayout(host);
    tickets_->setContentsMargins(16, 12, 16, 16);
    tickets_->setSpacing(10);
    return scrolled(host);
}

void RestaurantPosScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placePanels();
}

// Runs on each resize but changes the layout just when the width crosses kSideBySideFrom, and
// rebuilds the cards just when the column count changes. Without these two checks, dragging the
// window edge would recreate the whole grid again and again.
void RestaurantPosScreen::placePanels() {
    const bool beside = width() >= kSideBySideFrom;
    if (beside != sideBySide_) {
        sideBySide_ = beside;
        // Below the threshold the bill moves under the menu. The factors 3 and 2 keep the same
        // share as 6 and 4, now applied to the height.
        split_->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        split_->setStretchFactor(menuPane_, beside ? 6 : 3);
        split_->setStretchFactor(billPane_, beside ? 4 : 2);
    }
    if (columnsFor(menuPane_->width()) != columns_) refreshMenu();
}

// Gives one column per 200 pixels, held between 2 and 4: 449 gives 2, 650 gives 3, 1000 would give
// 5 and is cut to 4. A width of zero or less, as before the first layout, counts as 600 and gives
// 3.
int RestaurantPosScreen::columnsFor(int width) {
    if (width <= 0) width = 600;
    return width < 450 ? 2 : std::clamp(width / 200, 2, 4);
}

// ---- menu ----------------------------------------------------------------------------------

void RestaurantPosScreen::setCategory(const QString& category) {
    category_ = category;
    for (QPushButton* b : categoryChips_) b->setChecked(b->text() == category);
    refreshMenu();
}

// Keeps the query trimmed and writes the field just when its trimmed text differs. Rewriting it
// each time would remove a space the user has just typed between two words. When the text is set
// from here, textChanged calls this method once more; that inner call finds the texts equal, so
// the recursion ends there.
void RestaurantPosScreen::setQuery(const QString& query) {
    query_ = query.trimmed();
    if (search_->text().trimmed() != query_) search_->setText(query);
    refreshMenu();
}

// A dish must pass both filters. The name test ignores case and matches anywhere in the name:
// "naan" under "All" gives Butter Naan, but under "Rice" gives nothing. An empty query lets every
// dish of the category through.
QStringList RestaurantPosScreen::visibleDishes() const {
    QStringList out;
    for (const Dish& d : menu()) {
        if (category_ != QLatin1String("All") && d.category != category_) continue;
        if (!query_.isEmpty() && !d.name.toLower().contains(query_.toLower())) continue;
        out << d.name;
    }
    return out;
}

// Rebuilds the grid from the filters and the cart, and returns early if the grid has not been
// created yet. The column count used is stored in columns_, so placePanels can tell when a new
// width calls for a rebuild.
void RestaurantPosScreen::refreshMenu() {
    if (!dishGrid_) return;
    clear(dishGrid_);
    const int columns = columnsFor(menuPane_->width());
    columns_ = columns;
    int at = 0;
    for (const Dish& d : menu()) {
        if (!visibleDishes().contains(d.name)) continue;
        int inCart = 0;
        for (const KotItem& i : cart_)
            if (i.name == d.name) inCart = i.quantity;
        // The name is copied into the callback, so the card does not depend on the loop variable.
        const QString name = d.name;
        auto* card = new DishCard(d, inCart, [this, name] { addDish(name); });
        // Cards fill the grid row by row: with 3 columns the fifth card has index 4 and lands in
        // row 1, column 1, both counted from zero.
        dishGrid_->addWidget(card, at / columns, at % columns);
        ++at;
    }
    dishGrid_->setRowStretch(at / columns + 1, 1);
}

// ---- cart ----------------------------------------------------------------------------------

void RestaurantPosScreen::addDish(const QString& name) {
    // A dish already in the cart has its quantity raised rather than gaining a second line. That
    // keeps one line per name, which decrease and the badge count in refreshMenu rely on. The plus
    // button of a bill line comes through here too.
    for (KotItem& i : cart_)
        if (i.name == name) {
            ++i.quantity;
            refreshBill();
            refreshMenu();
            return;
        }
    for (const Dish& d : menu())
        if (d.name == name) {
            // Copies the rate and portion into the line, with "Regular" standing in for an empty
            // portion. A name that is not on the menu adds nothing.
            cart_ << KotItem{d.name, 1, d.portion.isEmpty() ? QStringLiteral("Regular") : d.portion, d.rate, std::nullopt};
            break;
        }
    refreshBill();
    refreshMenu();
}

void RestaurantPosScreen::decrease(const QString& name) {
    for (int i = 0; i < cart_.size(); ++i)
        if (cart_[i].name == name) {
            // The last portion takes the line away, so no line with quantity zero stays in the
            // cart. The break matters after removal, since the list has just become shorter.
            if (cart_[i].quantity <= 1) cart_.removeAt(i);
            else --cart_[i].quantity;
            break;
        }
    refreshBill();
    refreshMenu();
}

void RestaurantPosScreen::removeLine(const QString& name) {
    cart_.removeIf([&](const KotItem& i) { return i.name == name; });
    refreshBill();
    refreshMenu();
}

// Also moves on to the next token number and overwrites whatever was typed in the field. This
// happens after a sale, after a printed order and on the Clear Cart button, so a discarded cart
// uses up a number as well.
void RestaurantPosScreen::clearCart() {
    cart_.clear();
    ++tokenCounter_;
    token_->setText(QStringLiteral("Token #") + QString::number(tokenCounter_));
    refreshBill();
    refreshMenu();
}

// The shown net, the amount asked for by UPI and the amount announced all come from here, so they
// agree for the same cart.
SectorBooks::FoodTotals RestaurantPosScreen::totals() const { return SectorBooks::foodTotals(cart_); }

QString RestaurantPosScreen::tokenText() const { return token_->text(); }
void RestaurantPosScreen::setTokenText(const QString& t) { token_->setText(t); }

// Redraws the whole bill from cart_, including the amounts, the button states and the tab count.
// It has to follow each change to the cart.
void RestaurantPosScreen::refreshBill() {
    clear(lines_);
    if (cart_.isEmpty()) {
        lines_->addWidget(text(QStringLiteral("Menu items par tap karein"), 10.5, true));
        lines_->addWidget(text(QStringLiteral("Yahan live bill aur KOT order banega"), 9.5, false, true));
    }
    for (const KotItem& i : cart_) {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(text(i.name, 10, true));
        // Shows unit price, quantity and line amount, so three Butter Naan read as 45 × 3 = 135.
        // Tax is not part of the line; it appears in the totals below.
        texts->addWidget(text(rupees(i.price) + QStringLiteral(" × ") + QString::number(i.quantity) + QStringLiteral(" = ") +
                                  rupees(i.price * i.quantity),
                              9, false, true));
        h->addLayout(texts, 1);
        // The buttons keep a copy of the name instead of the line itself, because lines move or
        // disappear as the cart changes.
        const QString name = i.name;
        auto* minus = iconButton(QStringLiteral("−"), QStringLiteral("Decrease ") + name);
        auto* plus = iconButton(QStringLiteral("+"), QStringLiteral("Increase ") + name);
        auto* remove = iconButton(QStringLiteral("✕"), QStringLiteral("Remove ") + name);
        connect(minus, &QPushButton::clicked, this, [this, name] { decrease(name); });
        connect(plus, &QPushButton::clicked, this, [this, name] { addDish(name); });
        connect(remove, &QPushButton::clicked, this, [this, name] { removeLine(name); });
        h->addWidget(minus);
        h->addWidget(text(QString::number(i.quantity), 10, true));
        h->addWidget(plus);
        h->addWidget(remove);
        lines_->addWidget(row);
    }
    lines_->addStretch(1);
    const SectorBooks::FoodTotals t = totals();
    subtotal_->setText(rupees2(t.subtotal));
    gst_->setText(rupees2(t.gst));
    net_->setText(rupees2(t.total));
    const bool any = !cart_.isEmpty();
    // An empty cart can be neither paid nor printed. The pay and print methods check this again
    // themselves, as they can also be called from code.
    for (QPushButton* b : {upi_, cash_, print_}) b->setEnabled(any);
    clear_->setVisible(any);
    refreshTabs();
}

// The first tab counts portions, not lines: two naan and one biryani give 3. The second counts the
// tickets in the records, whatever their status. A count of zero is left off the title.
void RestaurantPosScreen::refreshTabs() {
    int qty = 0;
    for (const KotItem& i : cart_) qty += i.quantity;
    tabs_->setTabText(0, qty > 0 ? QStringLiteral("Quick Billing Counter (") + QString::number(qty) + QLatin1Char(')')
                                 : QStringLiteral("Quick Billing Counter"));
    const qsizetype kots = ctx_.state.sectorRecords().kots.size();
    tabs_->setTabText(1, kots > 0 ? QStringLiteral("Live Kitchen (KDS) (") + QString::number(kots) + QLatin1Char(')')
                                  : QStringLiteral("Live Kitchen (KDS)"));
}

// ---- running tables and kitchen --------------------------------------------------------------

void RestaurantPosScreen::refreshTables() {
    clear(tables_);
    int shown = 0;
    for (const RestaurantTable& t : ctx_.state.sectorRecords().tables) {
        // A table without open orders has nothing to pay, so it gets no row. If this skips them
        // all, the text at the end says that no bill is due.
        if (t.activeOrders.isEmpty()) continue;
        ++shown;
        auto* row = new QHBoxLayout;
        row->addWidget(text(t.id + QStringLiteral(" · ") + rupees2(SectorBooks::foodTotals(t.activeOrders).total), 10, true), 1);
        // The buttons carry the table id, and settleTable looks the table up again on the click,
        // so orders added in the meantime are included.
        const QString id = t.id;
        auto* cash = button(QStringLiteral("Cash"), QStringLiteral("tonal"));
        auto* upi = button(QStringLiteral("UPI"), QStringLiteral("tonal"));
        cash->setAccessibleName(QStringLiteral("Settle ") + id + QStringLiteral(" cash"));
        upi->setAccessibleName(QStringLiteral("Settle ") + id + QStringLiteral(" UPI"));
        connect(cash, &QPushButton::clicked, this, [this, id] { settleTable(id, PayMode::Cash); });
        connect(upi, &QPushButton::clicked, this, [this, id] { settleTable(id, PayMode::Upi); });
        row->addWidget(cash);
        row->addWidget(upi);
        tables_->addLayout(row);
    }
    if (shown == 0) tables_->addWidget(text(QStringLiteral("Koi table ka bill baaki nahi."), 9, false, true));
}

// Redraws all tickets from the records. A button press does not alter its card directly: it
// changes the stored status, and the resulting state change brings the new card.
void RestaurantPosScreen::refreshKitchen() {
    clear(tickets_);
    const auto& kots = ctx_.state.sectorRecords().kots;
    if (kots.isEmpty()) tickets_->addWidget(text(QStringLiteral("No active KOTs in kitchen right now."), 10.5, false, true));
    for (const KotTicket& k : kots) {
        auto* card = new Card;
        card->setObjectName(QStringLiteral("kot:") + k.id);
        auto* v = new QVBoxLayout(card);
        v->setContentsMargins(14, 10, 14, 10);
        v->setSpacing(4);
        auto* top = new QHBoxLayout;
        top->addWidget(text(k.id + QStringLiteral(" · Table/Token: ") + k.tableId, 10.5, true), 1);
        top->addWidget(chip(statusText(k.status), statusTone(k.status)));
        v->addLayout(top);
        const QTime at = k.createdAt.toDateTime().time();
        // The hour is written as it is and the minute padded to two digits, so five past nine
        // reads 9:05.
        v->addWidget(text(QStringLiteral("Captain: ") + k.captain + QStringLiteral(" · ") + QString::number(at.hour()) +
                              QLatin1Char(':') + QStringLiteral("%1").arg(at.minute(), 2, 10, QLatin1Char('0')),
                          9, false, true));
        if (k.notes && !k.notes->isEmpty()) v->addWidget(text(QStringLiteral("Notes: ") + *k.notes, 9.5));
        for (const KotItem& i : k.items) {
            auto* h = new QHBoxLayout;
            h->addWidget(text(QStringLiteral("• ") + i.name + QStringLiteral(" (") + i.portion + QLatin1Char(')'), 10), 1);
            h->addWidget(text(QStringLiteral("x ") + QString::number(i.quantity), 10, true));
            v->addLayout(h);
        }
        QString action;
        KotStatus next = k.status;
        // Each status leads to one next step: pending to cooking, cooking to ready, ready to
        // served. A served ticket keeps an empty action and therefore gets no button.
        switch (k.status) {
        case KotStatus::pending: action = QStringLiteral("Start Cooking"); next = KotStatus::cooking; break;
        case KotStatus::cooking: action = QStringLiteral("Mark Food Ready"); next = KotStatus::ready; break;
        case KotStatus::ready: action = QStringLiteral("Served to Customer"); next = KotStatus::served; break;
        case KotStatus::served: break;
        }
        if (!action.isEmpty()) {
            auto* b = button(action, QStringLiteral("primary"));
            const QString id = k.id;
            // Holds the id and the target status by value, since the ticket being drawn belongs to
            // the records and can be gone by the time of the click. A failure is caught here,
            // because exceptions must not escape into Qt's event handling.
            connect(b, &QPushButton::clicked, this, [this, id, next] {
                try {
                    ctx_.state.runSectorOperation([&](SectorBooks& s) { return s.updateKotStatus(id, next); });
                } catch (const std::exception& e) {
                    notice_->show(failureText(QStringLiteral("KOT update nahi ho paya"), e), PillTone::Danger, 5000);
                }
            });
            v->addWidget(b, 0, Qt::AlignLeft);
        }
        tickets_->addWidget(card);
    }
    tickets_->addStretch(1);
}

void RestaurantPosScreen::onStateChanged(Changes what) {
    // Other state changes do not concern this screen. The bill and the menu are left out because
    // they depend on cart_, which lives here and not in the state.
    if (!what.testFlag(Change::SectorRecords)) return;
    refreshTables();
    refreshKitchen();
    refreshTabs();
}

int RestaurantPosScreen::currentTab() const { return tabs_->currentIndex(); }
void RestaurantPosScreen::setCurrentTab(int index) { tabs_->setCurrentIndex(index); }
QString RestaurantPosScreen::noticeText() const { return notice_->text(); }

// ---- settling ------------------------------------------------------------------------------

bool RestaurantPosScreen::settleCounter(PayMode mode) {
    const QList<KotItem> lines = cart_;  // a copy: clearing the cart leaves the ticket whole
    try {
        ctx_.state.runSectorOperation(
            [&](SectorBooks& s) { return s.settleCounterOrder(std::nullopt, lines, token_->text(), mode); });
        return true;
    } catch (const std::exception& e) {
        notice_->show(failureText(QStringLiteral("Bill save nahi ho paya"), e), PillTone::Danger, 6000);
        return false;
    }
}

void RestaurantPosScreen::payCash() {
    if (cart_.isEmpty()) return;
    // The amount is fixed before saving, so the announcement does not depend on the cart
    // afterwards.
    const double net = totals().total;
    // Stops before the announcement and clearCart, so a sale that was not saved is neither
    // announced nor lost from the screen.
    if (!settleCounter(PayMode::Cash)) return;
    ctx_.services.soundbox().announcePayment(net);
    notice_->show(QStringLiteral("Cash Payment Done! KOT Sent to Kitchen."), PillTone::Success, 4000);
    clearCart();
}

void RestaurantPosScreen::payUpi() {
    if (cart_.isEmpty()) return;
    const double net = totals().total;
    // The screen may be destroyed while the payment is being collected. The guarded pointer turns
    // null in that case, and it is tested before any member is used again.
    QPointer<RestaurantPosScreen> self(this);
    const UpiCollection upi = collectUpi(this, ctx_, QStringLiteral("Restaurant POS"), net, token_->text());
    if (!upi || !self) return;
    if (!settleCounter(PayMode::Upi)) {
        // The payment was collected before the sale was saved, so when the save fails the
        // collection is passed to handBackUpi and the cart stays as it was.
        handBackUpi(ctx_, upi);
        return;
    }
    ctx_.services.soundbox().announcePayment(net);
    notice_->show(QStringLiteral("UPI Payment Received! KOT Sent."), PillTone::Success, 4000);
    clearCart();
}

// Sends the order to the kitchen without taking payment, then tries to produce a bill: first on a
// printer, otherwise through sharing. The order stands even if no bill comes out, so the later
// notices still say that the KOT was sent.
void RestaurantPosScreen::printKotAndBill() {
    if (cart_.isEmpty()) return;
    // The lines and the token are copied first, because clearCart empties both before the bill is
    // put together.
    const QList<KotItem> lines = cart_;
    const QString table = token_->text().trimmed();
    KotTicket ticket;
    try {
        // placeOrder fills in the ticket, whose id and time become the number and date of the
        // bill.
        ctx_.state.runSectorOperation([&](SectorBooks& s) { return s.placeOrder(std::nullopt, lines, table, &ticket); });
    } catch (const std::exception& e) {
        notice_->show(failureText(QStringLiteral("KOT nahi bana"), e), PillTone::Danger, 6000);
        return;
    }
    // The order is placed at this point, so the cart is cleared whatever happens to the print.
    // Leaving it would invite a second press and a duplicate order.
    clearCart();

    // The bill of this order as the receipt prints it (not stored: it is paid
    // later with the table's running bill).
    const auto& business = ctx_.state.business();
    Invoice bill;
    bill.invoiceNo = ticket.id;
    bill.customerName = table;
    bill.invoiceDate = ticket.createdAt;
    const SectorBooks::FoodTotals t = SectorBooks::foodTotals(lines);
    bill.subtotal = t.subtotal;
    bill.cgst = money::roundPaise(t.gst / 2);
    // The second half is what remains after rounding the first, so both add up to the tax. With a
    // tax of 15.75, half is 7.875: one part becomes 7.88 and the other 7.87, whereas rounding both
    // alike would miss the sum by a paisa.
    bill.sgst = money::roundPaise(t.gst - bill.cgst);
    bill.total = t.total;
    bill.status = QStringLiteral("UNPAID");
    if (!business) {
        notice_->show(QStringLiteral("KOT Sent to Kitchen. Bill print nahi hua — dukaan ka profile nahi hai."),
                      PillTone::Warning, 6000);
        return;
    }
    ThermalPrinterService& printer = ctx_.services.printer();
    const QList<BluetoothPrinterDevice> printers = printer.getPairedPrinters();
    // The empty check has to come first, since first() must not be called on an empty list. Just
    // the first paired printer is tried; if it fails, the bill goes to sharing.
    if (!printers.isEmpty() && printer.printInvoiceDirect(printers.first().address, *business, bill)) {
        notice_->show(QStringLiteral("KOT Sent to Kitchen & Receipt Printed!"), PillTone::Success, 4000);
        return;
    }
    const QString why = printers.isEmpty() ? QStringLiteral("printer nahi mila") : QStringLiteral("print nahi ho paya");
    const QString receipt = ThermalPrinterService::formatThermalReceipt(*business, bill, false);
    if (Platform::share().shareText(receipt, QStringLiteral("Bill ") + ticket.id + QStringLiteral(" - ") + table))
        notice_->show(QStringLiteral("KOT Sent to Kitchen. Bill ") + why + QStringLiteral(" — share ke liye bheja."),
                      PillTone::Warning, 6000);
    else
        notice_->show(QStringLiteral("KOT Sent to Kitchen. Bill print nahi hua: ") + why + QLatin1Char('.'),
                      PillTone::Warning, 6000);
}

// Settles a table's running orders, which come from the records and have nothing to do with the
// cart on screen. An unknown id is ignored.
void RestaurantPosScreen::settleTable(const QString& tableId, PayMode mode) {
    const RestaurantTable* t = ctx_.state.sectorRecords().table(tableId);
    if (!t) return;
    // The amount is taken before settling, because it is needed afterwards for the announcement
    // and the notice, when the orders may no longer be open.
    const double net = SectorBooks::foodTotals(t->activeOrders).total;
    QPointer<RestaurantPosScreen> self(this);
    UpiCollection upi;
    // The order of the tests matters: cash skips the collection altogether, and for UPI the result
    // is stored in upi before it is tested. A cancelled collection, or a screen that has gone
    // meanwhile, ends here with the table still unpaid.
    if (mode == PayMode::Upi && (!(upi = collectUpi(this, ctx_, QStringLiteral("Restaurant POS"), net, tableId)) || !self))
        return;
    try {
        ctx_.state.runSectorOperation([&](SectorBooks& s) { return s.settleTable(tableId, mode); });
    } catch (const std::exception& e) {
        // Reached for both modes; for cash, upi is still the empty value it was created with.
        handBackUpi(ctx_, upi);
        notice_->show(failureText(QStringLiteral("Table ka bill save nahi ho paya"), e), PillTone::Danger, 6000);
        return;
    }
    ctx_.services.soundbox().announcePayment(net);
    notice_->show(tableId + QStringLiteral(" settled: ") + rupees2(net) +
                      (mode == PayMode::Upi ? QStringLiteral(" via UPI.") : QStringLiteral(" cash.")),
                  PillTone::Success, 4000);
}

}  // namespace tijorix::ui
