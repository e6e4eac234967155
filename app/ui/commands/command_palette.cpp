/*
 * Shows a searchable list of commands over a dimmed window and runs the one chosen. The
 * constructor builds the card and ends in rebuild(); from then on typing goes through setQuery()
 * to rebuild(), which refills results_ and the list together, so list row n and results_[n] are
 * the same command. The highlight is the palette's own selectedIndex_, moved by keys and pointer
 * through eventFilter() and read by the row delegate when it paints. Enter and clicks meet in
 * runAt(), which closes the dialog and leaves the action to the event loop.
 */
#include "commands/command_palette.h"

#include "theme/app_theme.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {

constexpr int kRowHeight = 56;
// Equals the 6px top and bottom padding in the list's style rule, and contentHeight() counts it
// twice; change both together.
constexpr int kListPadding = 6;
constexpr int kSearchHeight = 58;
constexpr int kNoMatchHeight = 72;

constexpr int kTitleRole = Qt::UserRole + 1;
constexpr int kSubtitleRole = Qt::UserRole + 2;
constexpr int kIconRole = Qt::UserRole + 3;

// Paints one result: icon tile, title and subtitle on one line each, and for
// the highlighted row a tint and "↵" at the right end.
class PaletteRowDelegate : public QStyledItemDelegate {
public:
    PaletteRowDelegate(const CommandPalette* palette, QObject* parent)
        : QStyledItemDelegate(parent), palette_(palette) {}

    // The fixed height must agree with contentHeight(), which multiplies kRowHeight by the number
    // of results, and with the list's uniform item sizes.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), kRowHeight};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const ThemeColors& c = AppTheme::colors(palette_);
        const bool selected = index.row() == palette_->selectedIndex();
        const QRectF row = QRectF(option.rect).adjusted(6, 2, -6, -2);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        if (selected) {
            p->setPen(QPen(AppTheme::blend(c.brand, c.surface, 0.35), 1));
            p->setBrush(AppTheme::blend(c.brand, c.surface, c.dark ? 0.22 : 0.10));
            p->drawRoundedRect(row, 10, 10);
        }

        const QRectF tile(row.left() + 10, row.center().y() - 17, 34, 34);
        p->setPen(Qt::NoPen);
        p->setBrush(selected ? AppTheme::blend(c.brand, c.surface, c.dark ? 0.35 : 0.18) : c.surfaceAlt);
        p->drawRoundedRect(tile, 9, 9);
        QFont glyphFont = AppTheme::uiFont(13);
        p->setFont(glyphFont);
        p->setPen(c.text);
        p->drawText(tile, Qt::AlignCenter, index.data(kIconRole).toString());

        const qreal textLeft = tile.right() + 12;
        // A highlighted row gives up 34 pixels for the "↵", the others only 8. With an option rect
        // from 0 to 618, the row ends at 612 and the text starts at 62, so the text gets 516
        // pixels when highlighted and 542 otherwise; qMax stops a very narrow row from giving a
        // negative width.
        const qreal enterSpace = selected ? 34 : 8;
        const qreal textWidth = qMax<qreal>(0, row.right() - enterSpace - textLeft);
        QFont titleFont = AppTheme::uiFont(10.5);
        titleFont.setWeight(QFont::DemiBold);
        QFont subFont = AppTheme::uiFont(9);
        const QFontMetricsF tm(titleFont);
        const QFontMetricsF sm(subFont);
        const qreal block = tm.height() + 2 + sm.height();
        const qreal top = row.center().y() - block / 2;
        p->setFont(titleFont);
        p->setPen(selected ? c.brand : c.text);
        p->drawText(QRectF(textLeft, top, textWidth, tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    tm.elidedText(index.data(kTitleRole).toString(), Qt::ElideRight, textWidth));
        p->setFont(subFont);
        p->setPen(c.textMuted);
        p->drawText(QRectF(textLeft, top + tm.height() + 2, textWidth, sm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    sm.elidedText(index.data(kSubtitleRole).toString(), Qt::ElideRight, textWidth));

        if (selected) {
            QFont enterFont = AppTheme::uiFont(12);
            enterFont.setWeight(QFont::Bold);
            p->setFont(enterFont);
            p->setPen(c.brand);
            p->drawText(QRectF(row.right() - 34, row.top(), 24, row.height()), Qt::AlignCenter,
                        QStringLiteral("↵"));
        }
        p->restore();
    }

private:
    const CommandPalette* palette_;
};

}  // namespace

CommandPalette::CommandPalette(const QList<AppCommand>& commands, QWidget* parent)
    : QDialog(parent), commands_(commands) {
    setObjectName(QStringLiteral("tjxCommandPalette"));
    setWindowTitle(QStringLiteral("Command palette"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);

    const bool dark = AppTheme::isDark(parent);
    AppTheme::applyTo(this, dark);
    const ThemeColors& c = colorsFor(dark);
    // Appended to the sheet already on the dialog, since setStyleSheet() alone would replace it.
    // The selectors match the object names set in this constructor, so a renamed widget loses its
    // look.
    setStyleSheet(styleSheet() + QStringLiteral(R"(
QDialog#tjxCommandPalette { background: transparent; }
QFrame#tjxPaletteCard { background: %1; border: 1px solid %2; border-radius: 16px; }
QLineEdit#tjxPaletteSearch { background: transparent; border: none; padding: 4px 2px; font-size: 12pt; }
QFrame#tjxPaletteDivider { background: %2; border: none; }
QListWidget#tjxPaletteList { background: transparent; border: none; border-radius: 0; padding: 6px 0px; }
QLabel#tjxPaletteNoMatch { color: %3; }
)")
                                    .arg(c.surface.name(), c.border.name(), c.textMuted.name()));

    card_ = new QFrame(this);
    card_->setObjectName(QStringLiteral("tjxPaletteCard"));
    auto* cardLayout = new QVBoxLayout(card_);
    cardLayout->setContentsMargins(1, 1, 1, 1);
    cardLayout->setSpacing(0);

    auto* searchRow = new QWidget(card_);
    searchRow->setFixedHeight(kSearchHeight);
    auto* searchLayout = new QHBoxLayout(searchRow);
    searchLayout->setContentsMargins(16, 0, 16, 0);
    searchLayout->setSpacing(10);
    auto* searchIcon = new QLabel(QStringLiteral("🔍"), searchRow);
    searchIcon->setFont(AppTheme::uiFont(13));
    searchLayout->addWidget(searchIcon);
    search_ = new QLineEdit(searchRow);
    search_->setObjectName(QStringLiteral("tjxPaletteSearch"));
    search_->setPlaceholderText(QStringLiteral("Search screens, actions, shortcuts…"));
    search_->setFont(AppTheme::uiFont(12));
    search_->installEventFilter(this);
    searchLayout->addWidget(search_, 1);
    cardLayout->addWidget(searchRow);

    auto* divider = new QFrame(card_);
    divider->setObjectName(QStringLiteral("tjxPaletteDivider"));
    divider->setFixedHeight(1);
    cardLayout->addWidget(divider);

    list_ = new QListWidget(card_);
    list_->setObjectName(QStringLiteral("tjxPaletteList"));
    list_->setFocusPolicy(Qt::NoFocus);
    // Needed for hover highlighting: without tracking, move events arrive only while a button is
    // held.
    list_->setMouseTracking(true);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setUniformItemSizes(true);
    list_->setItemDelegate(new PaletteRowDelegate(this, list_));
    cardLayout->addWidget(list_, 1);

    noMatch_ = new QLabel(card_);
    noMatch_->setObjectName(QStringLiteral("tjxPaletteNoMatch"));
    noMatch_->setAlignment(Qt::AlignCenter);
    noMatch_->setWordWrap(true);
    noMatch_->setFixedHeight(kNoMatchHeight);
    noMatch_->setFont(AppTheme::uiFont(10.5));
    noMatch_->hide();
    cardLayout->addWidget(noMatch_);

    connect(search_, &QLineEdit::textChanged, this, &CommandPalette::setQuery);
    // Enter inside the field: the key filter normally takes it first; this
    // covers a submit that reaches the field by another way.
    connect(search_, &QLineEdit::returnPressed, this, [this] {
        if (!results_.isEmpty()) runAt(selectedIndex_);
    });
    list_->viewport()->installEventFilter(this);
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { runAt(list_->row(item)); });

    rebuild();
}

void CommandPalette::showCommandPalette(QWidget* context, const QList<AppCommand>& commands) {
    CommandPalette palette(commands, context ? context->window() : nullptr);
    palette.exec();
}

void CommandPalette::setQuery(const QString& text) {
    query_ = text.trimmed();
    selectedIndex_ = 0;
    rebuild();
}

void CommandPalette::rebuild() {
    results_ = matchingCommands(commands_, query_);
    // Keeps the index usable for the list lookup below; with no results it becomes 0, so results_
    // must be checked before the index is used.
    if (selectedIndex_ >= results_.size()) selectedIndex_ = 0;
    list_->clear();
    for (const AppCommand& command : results_) {
        auto* item = new QListWidgetItem(list_);
        item->setData(kTitleRole, command.title);
        item->setData(kSubtitleRole, command.subtitle);
        item->setData(kIconRole, command.icon);
        item->setData(Qt::AccessibleTextRole, command.title);
        item->setToolTip(command.subtitle);
    }
    const bool none = results_.isEmpty();
    list_->setVisible(!none);
    noMatch_->setVisible(none);
    noMatch_->setText(none ? QStringLiteral("No match for \"") + query_ + QStringLiteral("\"") : QString());
    if (!none) list_->scrollToItem(list_->item(selectedIndex_));
    layoutCard();
}

void CommandPalette::setSelected(int index) {
    if (results_.isEmpty()) return;
    // Stops at the ends: with 5 results, Down on row 4 asks for 5, gets 4 again and returns early.
    const int bounded = qBound(0, index, int(results_.size()) - 1);
    if (bounded == selectedIndex_) return;
    selectedIndex_ = bounded;
    list_->scrollToItem(list_->item(selectedIndex_));
    // The highlight is not item data, so the list does not know that the old and new rows need
    // redrawing.
    list_->viewport()->update();
}

void CommandPalette::runAt(int index) {
    if (ran_ || results_.isEmpty()) return;
    // Set before accept(), so a second Enter or click that arrives during closing finds it true
    // and does nothing.
    ran_ = true;
    const AppCommand& command = results_.at(qBound(0, index, int(results_.size()) - 1));
    ranId_ = command.id;
    // Copied because the palette and its command list may be gone when the timer fires; for the
    // same reason the timer belongs to qApp, as one tied to this dialog would be dropped with it.
    const std::function<void()> action = command.action;
    accept();
    // After the palette has gone, so the action acts on the shell beneath.
    QTimer::singleShot(0, qApp, [action] {
        if (action) action();
    });
}

bool CommandPalette::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport() && event->type() == QEvent::MouseMove) {
        // The row under the pointer becomes the highlighted one.
        const QModelIndex index = list_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (index.isValid()) setSelected(index.row());
        return QDialog::eventFilter(watched, event);
    }
    // With no results every key passes through, and the dialog's own handling of Escape still
    // closes it. Returning true for the handled keys keeps them from the field, so Enter does not
    // also raise returnPressed.
    if (watched == search_ && event->type() == QEvent::KeyPress && !results_.isEmpty()) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Down:
            setSelected(selectedIndex_ + 1);
            return true;
        case Qt::Key_Up:
            setSelected(selectedIndex_ - 1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            runAt(selectedIndex_);
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Adds up the card's parts: border 2, search row 58, divider 1, body, slack 4. Three results give
// a body of 3 * 56 + 12 = 180 and 245 in all; an empty result gives 72 and 137.
int CommandPalette::contentHeight() const {
    const int body = results_.isEmpty() ? kNoMatchHeight : int(results_.size()) * kRowHeight + 2 * kListPadding;
    return 2 + kSearchHeight + 1 + body + 4;  // a little slack so a short list never scrolls
}

// Centres the card horizontally and hangs it 64 pixels from the top, as tall as its rows need but
// within the window. In a 1000 by 700 window it is 620 wide at x = 190; three results make it 245
// high, while eight would need 525 and are cut to 460, so the list scrolls. qMax keeps tiny
// windows from giving negative sizes.
void CommandPalette::layoutCard() {
    const int width = qMax(0, qMin(kMaxWidth, this->width() - 2 * kSideMargin));
    const int room = qMax(0, qMin(kMaxHeight, height() - 2 * kTopBottomMargin));
    const int height = qMin(room, contentHeight());
    card_->setGeometry((this->width() - width) / 2, kTopBottomMargin, width, height);
}

void CommandPalette::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Rounds 45 % of 255 to an alpha of 115; the window beneath shows through only because of
    // WA_TranslucentBackground.
    p.fillRect(rect(), QColor(0, 0, 0, int(0.45 * 255 + 0.5)));
}

void CommandPalette::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layoutCard();
}

void CommandPalette::showEvent(QShowEvent* event) {
    // Both are top-level windows, so the host's geometry can be taken over as it is. Without a
    // host, a dialog narrower than 620 becomes 652 by 588, the largest card plus its margins.
    if (QWidget* host = parentWidget() ? parentWidget()->window() : nullptr)
        setGeometry(host->geometry());
    else if (width() < kMaxWidth)
        resize(kMaxWidth + 2 * kSideMargin, kMaxHeight + 2 * kTopBottomMargin);
    QDialog::showEvent(event);
    layoutCard();
    search_->setFocus(Qt::OtherFocusReason);
    activateWindow();
}

void CommandPalette::mousePressEvent(QMouseEvent* event) {
    // A click on the barrier dismisses the palette, as with any modal sheet.
    if (!card_->geometry().contains(event->position().toPoint())) {
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}

}  // namespace tijorix::ui
