/*
 * Shows the shop's catalogue as a status card above a searchable item list, with actions that
 * share, preview or copy it as JSON. The constructor builds and wires the widgets, then fills the
 * model and calls refresh(), which derives the counts, titles and visibility. Later state changes
 * and search edits follow the same path, model first and refresh() second, because refresh() reads
 * the model's row count. The JSON is built on demand from the business and the full item list, so
 * a search narrows the view but not the export. Results of the actions appear in one shared note
 * that hides itself on a timer.
 */
#include "ondc/ondc_catalog_screen.h"

#include "app/app_context.h"
#include "billing/share_helper.h"
#include "business/edit_business_dialog.h"
#include "components/adaptive_grid.h"
#include "components/clamped_label.h"
#include "components/feature_app_bar.h"
#include "components/icon_badge.h"
#include "components/inline_alert.h"
#include "components/layout_util.h"
#include "components/section_card.h"
#include "components/stat_tile.h"
#include "components/status_pill.h"
#include "ondc/ondc_item_delegate.h"
#include "ondc/ondc_items_model.h"
#include "ondc/ondc_service.h"
#include "platform/clipboard.h"
#include "platform/platform.h"
#include "settings/theme_provider.h"
#include "state/app_state.h"
#include "theme/app_theme.h"

#include <QDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {

ClampedLabel* text(const QString& t, qreal scale = 1.0, bool bold = false, bool muted = false, int lines = 3) {
    return ClampedLabel::styled(t, lines, scale, bold ? QFont::DemiBold : QFont::Normal, muted);
}

// The button shows only a glyph, so the tip doubles as its accessible name. It is created without
// a parent; whatever it is placed in has to take ownership.
QToolButton* iconButton(const QString& glyph, const QString& tip, const char* name) {
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setText(glyph);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

}  // namespace

OndcCatalogScreen::OndcCatalogScreen(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("OndcCatalogScreen"));

    // Both buttons must exist before the app bar, which receives them in its constructor.
    shareButton_ = iconButton(QStringLiteral("⇪"), QStringLiteral("Share Beckn JSON"), "shareOndcJson");
    previewButton_ = iconButton(QStringLiteral("{ }"), QStringLiteral("View JSON Preview"), "previewOndcJson");
    connect(shareButton_, &QToolButton::clicked, this, &OndcCatalogScreen::shareJson);
    connect(previewButton_, &QToolButton::clicked, this, &OndcCatalogScreen::showJsonPreview);
    auto* ondcTag = new StatusPill(QStringLiteral("ONDC"), PillTone::Primary);
    auto* appBar = new FeatureAppBar(titleText(), {}, {ondcTag, shareButton_, previewButton_});
    connect(appBar, &FeatureAppBar::backRequested, this, &OndcCatalogScreen::backRequested);

    // ---- status --------------------------------------------------------------------------------
    status_ = text(draftStatusText(), 1.0, true, false, 2);
    status_->setObjectName(QStringLiteral("ondcStatus"));
    auto* offline = text(QStringLiteral("Not connected to the ONDC network: Tijorix sends nothing. Export the JSON and "
                                        "give it to your ONDC seller app to publish."),
                         0.9, false, true);
    skus_ = new StatTile(QStringLiteral("Catalog SKUs"), QStringLiteral("0"));
    skus_->setObjectName(QStringLiteral("ondcSkus"));
    auto* fulfilment = new StatTile(QStringLiteral("Fulfillment"), QStringLiteral("30 Min Local"));
    auto* protocol = new StatTile(QStringLiteral("Protocol"), QStringLiteral("Beckn v1.2"));
    auto* tiles = new AdaptiveGrid({skus_, fulfilment, protocol}, 150, 8);

    profileGap_ = new InlineAlert({}, PillTone::Warning, QStringLiteral("!"));
    profileGap_->setObjectName(QStringLiteral("ondcProfileGap"));
    fillProfile_ = new QPushButton(QStringLiteral("Fill in Profile"));
    fillProfile_->setObjectName(QStringLiteral("ondcFillProfile"));
    fillProfile_->setProperty("tjxVariant", QStringLiteral("tonal"));
    fillProfile_->setCursor(Qt::PointingHandCursor);
    connect(fillProfile_, &QPushButton::clicked, this, &OndcCatalogScreen::editProfile);
    // The alert and its button share one box, so refresh() can hide the pair together and leave no
    // gap in the card.
    profileGapBox_ = new QWidget;
    auto* gv = new QVBoxLayout(profileGapBox_);
    gv->setContentsMargins(0, 0, 0, 0);
    gv->setSpacing(6);
    gv->addWidget(profileGap_);
    gv->addWidget(fillProfile_, 0, Qt::AlignLeft);

    broadcast_ = new QPushButton(QStringLiteral("ONDC Broadcast (Demo)"));
    broadcast_->setObjectName(QStringLiteral("ondcBroadcast"));
    broadcast_->setProperty("tjxVariant", QStringLiteral("tonal"));
    export_ = new QPushButton(QStringLiteral("Export JSON"));
    export_->setObjectName(QStringLiteral("ondcExport"));
    export_->setProperty("tjxVariant", QStringLiteral("primary"));
    // Equal expanding policies let the two buttons share the row's width.
    for (QPushButton* b : {broadcast_, export_}) {
        b->setCursor(Qt::PointingHandCursor);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    connect(broadcast_, &QPushButton::clicked, this, &OndcCatalogScreen::broadcastDemo);
    connect(export_, &QPushButton::clicked, this, &OndcCatalogScreen::shareJson);
    auto* buttons = new QWidget;
    auto* bh = new QHBoxLayout(buttons);
    bh->setContentsMargins(0, 0, 0, 0);
    bh->setSpacing(10);
    bh->addWidget(broadcast_);
    bh->addWidget(export_);

    // The title given here lasts only until the refresh() at the end of the constructor, which
    // puts in the business name.
    statusCard_ = new SectionCard(QStringLiteral("Meri Dukaan"), QString(), nullptr,
                                  columnOf({status_, offline, tiles, profileGapBox_, buttons}, 10));
    statusCard_->setObjectName(QStringLiteral("ondcStatusCard"));

    // ---- list ------------------------------------------------------------------------------------
    listTitle_ = text({}, 1.05, true, false, 1);
    listTitle_->setObjectName(QStringLiteral("ondcListTitle"));
    auto* domain = text(QStringLiteral("Domain: ONDC:RET10"), 0.9, false, true, 1);
    domain->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* header = new QWidget;
    auto* hh = new QHBoxLayout(header);
    hh->setContentsMargins(0, 0, 0, 0);
    hh->addWidget(listTitle_, 1);
    hh->addWidget(domain);
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("ondcSearch"));
    search_->setPlaceholderText(QStringLiteral("Search items by name or HSN..."));
    search_->setClearButtonEnabled(true);
    model_ = new OndcItemsModel(this);
    // The filter has to be applied before refresh(), which takes the listed count and the empty
    // state from the model.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& t) {
        model_->setSearch(t);
        refresh();
    });
    list_ = new QListView;
    list_->setObjectName(QStringLiteral("ondcItems"));
    list_->setModel(model_);
    // A view does not take ownership of its delegate, so the list is made its parent to have it
    // deleted along with the list.
    list_->setItemDelegate(new OndcItemDelegate(list_));
    // Holds because the delegate returns the same height for every row; a delegate with varying
    // heights would need this turned off.
    list_->setUniformItemSizes(true);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // This text and the list share the same place in the layout: refresh() shows exactly one of
    // them.
    empty_ = text(QStringLiteral("No items match your query\nAdd items in Items/Stock screen to publish on ONDC."), 1.0,
                  false, true, 3);
    empty_->setObjectName(QStringLiteral("ondcEmpty"));
    empty_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    note_ = new InlineAlert({}, PillTone::Success, QStringLiteral("✓"));
    note_->setObjectName(QStringLiteral("ondcNote"));
    note_->iconBadge()->setVisible(false);  // the notes carry their own sign
    note_->setVisible(false);
    noteTimer_ = new QTimer(this);
    // Single shot, so one start() hides the note once, after 5 seconds.
    noteTimer_->setSingleShot(true);
    noteTimer_->setInterval(5000);
    connect(noteTimer_, &QTimer::timeout, note_, &QWidget::hide);

    auto* body = new QWidget;
    auto* bv = new QVBoxLayout(body);
    bv->setContentsMargins(16, 10, 16, 8);
    bv->setSpacing(10);
    bv->addWidget(note_);
    bv->addWidget(statusCard_);
    bv->addWidget(header);
    bv->addWidget(search_);
    bv->addWidget(empty_);
    // The stretch gives the list all the height left over by the widgets above it.
    bv->addWidget(list_, 1);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(appBar);
    page->addWidget(body, 1);

    // Only these three kinds of change touch what the screen shows. Items are reloaded for each of
    // them, since a session or business change may bring a different list. With this as the
    // context object, the connection ends when the screen is destroyed.
    connect(&ctx_.state, &AppState::changed, this, [this](Changes c) {
        if (c.testAnyFlags(Changes(Change::Items) | Change::Business | Change::Session)) {
            model_->setItems(ctx_.state.items());
            refresh();
        }
    });
    // The background is painted by hand in paintEvent(), so a theme change needs an explicit
    // repaint.
    connect(&ctx_.theme, &ThemeProvider::changed, this, [this] { update(); });
    // The signal above reports only later changes, so the current items are loaded once here.
    model_->setItems(ctx_.state.items());
    refresh();
}

void OndcCatalogScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppTheme::colors(this).background);
}

// Returns a copy, and a filled-in one even when no business is loaded, so refresh() and the export
// need no empty case. Code that must tell the two cases apart, such as editProfile(), checks the
// state instead.
Business OndcCatalogScreen::business() const {
    if (ctx_.state.business()) return *ctx_.state.business();
    Business b;
    b.id = QStringLiteral("store_1");
    b.ownerId = QStringLiteral("owner_1");
    b.name = QStringLiteral("Meri Dukaan");
    b.stateCode = QStringLiteral("27");
    b.sector = BusinessSector::retail;
    return b;
}

QByteArray OndcCatalogScreen::catalogJson() const {
    // Every item, whatever the search says.
    return OndcService::exportCatalogJson(business(), ctx_.state.items());
}

QString OndcCatalogScreen::statusText() const { return status_->text(); }
QString OndcCatalogScreen::listTitle() const { return listTitle_->text(); }
// isVisibleTo(this) ignores whether the screen itself is on show, so the text can be read before
// the window appears. Once the timer has hidden the note, the result is empty.
QString OndcCatalogScreen::noticeText() const { return note_->isVisibleTo(this) ? note_->text() : QString(); }
QString OndcCatalogScreen::profileGapText() const {
    return profileGapBox_->isVisibleTo(this) ? profileGap_->text() : QString();
}
// Counts the rows that pass the search, not the whole catalogue.
int OndcCatalogScreen::listedCount() const { return model_->rowCount(); }

// Brings the widgets in line with the state and the model. The tile counts all items while the
// list title counts matches: with 40 items and a search that finds 3, the tile says 40 and the
// title "Store Catalog (3 Products)".
void OndcCatalogScreen::refresh() {
    const Business b = business();
    statusCard_->titleLabel()->setText(b.name);
    skus_->setValue(QString::number(ctx_.state.items().size()));
    const int listed = model_->rowCount();
    listTitle_->setText(QStringLiteral("Store Catalog (") + QString::number(listed) + QStringLiteral(" Products)"));
    empty_->setVisible(listed == 0);
    list_->setVisible(listed > 0);
    const QStringList missing = OndcService::missingProfileFields(b);
    profileGapBox_->setVisible(!missing.isEmpty());
    // Without a loaded business there is nothing for editProfile() to open, so the button goes
    // while the alert can stay.
    fillProfile_->setVisible(ctx_.state.business().has_value());
    // When nothing is missing the old text stays in the hidden alert; profileGapText() then
    // returns an empty string because it checks visibility first.
    if (!missing.isEmpty())
        profileGap_->setText(QStringLiteral("Profile mein bharna baaki: ") + missing.join(QStringLiteral(", ")) +
                             QStringLiteral(". The catalogue leaves them out until you fill them in."));
}

// Starting a running timer restarts it, so a note that replaces another still gets its full 5
// seconds.
void OndcCatalogScreen::showNote(const QString& t, bool success) {
    note_->setTone(success ? PillTone::Success : PillTone::Warning);
    note_->setText(t);
    note_->setVisible(true);
    noteTimer_->start();
}

// Leaves a note only on failure, preferring the helper's own error text and falling back to a hint
// to copy from the preview.
void OndcCatalogScreen::shareJson() {
    QString error;
    const Business b = business();
    if (!ShareHelper::shareText(QString::fromUtf8(catalogJson()), QStringLiteral("ONDC Beckn Retail Catalog - ") + b.name,
                                &error))
        showNote(error.isEmpty() ? QStringLiteral("Share nahi ho paya. View JSON Preview se copy karein.") : error,
                 false);
}

// Exports and sends nothing: it shows a busy state for 1200 ms and then a note. The flag ignores
// repeated calls, including those made directly rather than through the disabled button.
void OndcCatalogScreen::broadcastDemo() {
    if (broadcasting_) return;
    broadcasting_ = true;
    broadcast_->setText(QStringLiteral("Preparing…"));
    broadcast_->setEnabled(false);
    // With this as context, the callback is dropped if the screen is destroyed during the delay.
    QTimer::singleShot(broadcastDelayMs(), this, [this] {
        broadcasting_ = false;
        broadcast_->setText(QStringLiteral("ONDC Broadcast (Demo)"));
        broadcast_->setEnabled(true);
        showNote(QStringLiteral("Demo: catalog JSON prepared on-device (no network broadcast yet). Use Export JSON for "
                                "your seller app."),
                 false);
    });
}

// Allows one preview at a time.
void OndcCatalogScreen::showJsonPreview() {
    if (preview_) return;
    // One snapshot serves both the text box and the copy button, so what is copied matches what is
    // shown even if the items change while the dialog is open.
    const QString json = QString::fromUtf8(catalogJson());
    auto* d = new QDialog(this);
    d->setObjectName(QStringLiteral("ondcJsonPreview"));
    // Deletion on close also clears the preview_ pointer, which is what lets the preview be opened
    // again.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(QStringLiteral("ONDC Beckn JSON"));
    auto* v = new QVBoxLayout(d);
    v->setContentsMargins(18, 16, 18, 14);
    auto* box = new QPlainTextEdit(json);
    box->setObjectName(QStringLiteral("ondcJsonText"));
    box->setReadOnly(true);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    box->setFixedHeight(380);
    box->setMinimumWidth(360);
    v->addWidget(box);
    auto* copy = new QPushButton(QStringLiteral("Copy JSON"));
    copy->setObjectName(QStringLiteral("ondcCopyJson"));
    copy->setProperty("tjxVariant", QStringLiteral("primary"));
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("ondcCloseJson"));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(close);
    row->addWidget(copy);
    v->addLayout(row);
    connect(close, &QPushButton::clicked, d, &QDialog::reject);
    // The button is a child of the dialog, so d is valid whenever this runs. The note belongs to
    // the screen and so outlasts the dialog.
    connect(copy, &QPushButton::clicked, this, [this, d, json] {
        Platform::clipboard().setText(json);
        d->accept();
        showNote(QStringLiteral("✓ ONDC JSON copied to clipboard!"), true);
    });
    preview_ = d;
    // open() returns at once, so the dialog is on the heap and later steps run from its signals.
    d->open();
}

// The check guards the dereference of an empty optional. No result is taken from the dialog;
// changes reach this screen through AppState::changed.
void OndcCatalogScreen::editProfile() {
    if (!ctx_.state.business()) return;
    auto* d = new EditBusinessDialog(ctx_.state, *ctx_.state.business(), this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->open();
}

}  // namespace tijorix::ui
