/*
 * Looks up a tax code and rate for a typed item name and saves an item with them. find() starts
 * the lookup and its callback stores the answer in match_ together with matchedName_; refresh()
 * then draws the rows from resultRows(). The pair is valid only while the trimmed field text
 * equals matchedName_: editing the field drops the match, and an answer for an older name is
 * thrown away. addItem() saves the pair through the application state and then signals the host,
 * first with the confirmation and then with the wish to close.
 */
#include "billing/smart_hsn_screen.h"

#include "app/app_context.h"
#include "components/clamped_label.h"
#include "components/feature_app_bar.h"
#include "components/inline_alert.h"
#include "components/page_body.h"
#include "components/section_card.h"
#include "components/spinner_ring.h"
#include "billing/hsn_service.h"
#include "state/app_state.h"
#include "settings/theme_provider.h"
#include "theme/app_theme.h"
#include "foundation/money.h"
#include "foundation/owner_message.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {

ClampedLabel* textLabel(const QString& text, qreal scale = 1.0, bool bold = false, bool muted = false) {
    return ClampedLabel::styled(text, 4, scale, bold ? QFont::DemiBold : QFont::Normal, muted);
}

QString row(const QString& label, const QString& value) { return label + QStringLiteral(":  ") + value; }

}  // namespace

QString SmartHsnScreen::rateText(double rate) { return HsnService::rateSplitText(rate); }

void SmartHsnScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppTheme::colors(this).background);
}

SmartHsnScreen::SmartHsnScreen(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("SmartHsnScreen"));

    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("hsnItemName"));
    name_->setPlaceholderText(QStringLiteral("e.g. atta, mobile, soap, साबुन"));
    name_->setClearButtonEnabled(true);
    findButton_ = new QPushButton(QStringLiteral("Find"));
    findButton_->setObjectName(QStringLiteral("hsnFind"));
    findButton_->setProperty("tjxVariant", QStringLiteral("primary"));
    findButton_->setCursor(Qt::PointingHandCursor);
    spinner_ = new SpinnerRing(nullptr, 22);
    spinner_->setVisible(false);
    connect(findButton_, &QPushButton::clicked, this, &SmartHsnScreen::find);
    // Enter does not depend on the button's enabled state, so find() itself must turn a second
    // search away while busy_ is set.
    connect(name_, &QLineEdit::returnPressed, this, &SmartHsnScreen::find);
    // A match belongs to the name it was found for: once the name changes,
    // the old code and rate can no longer be added under it.
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Spaces at the ends don't count: after a match for "soap", typing "soap " keeps it, while
        // "soaps" drops it and refresh() hides the result box.
        if (match_ && text.trimmed() != matchedName_) {
            match_.reset();
            refresh();
        }
    });
    auto* inputRow = new QWidget;
    auto* ih = new QHBoxLayout(inputRow);
    ih->setContentsMargins(0, 0, 0, 0);
    ih->setSpacing(10);
    ih->addWidget(name_, 1);
    ih->addWidget(spinner_, 0, Qt::AlignVCenter);
    ih->addWidget(findButton_);

    codeRow_ = textLabel({}, 1.05, true);
    codeRow_->setObjectName(QStringLiteral("hsnCode"));
    descriptionRow_ = textLabel({});
    descriptionRow_->setObjectName(QStringLiteral("hsnDescription"));
    rateRow_ = textLabel({}, 1.0, true);
    rateRow_->setObjectName(QStringLiteral("hsnRate"));
    addButton_ = new QPushButton(QStringLiteral("Is rate ke saath item add karein"));
    addButton_->setObjectName(QStringLiteral("hsnAddItem"));
    addButton_->setProperty("tjxVariant", QStringLiteral("tonal"));
    addButton_->setCursor(Qt::PointingHandCursor);
    connect(addButton_, &QPushButton::clicked, this, &SmartHsnScreen::addItem);
    resultBox_ = new QWidget;
    auto* rv = new QVBoxLayout(resultBox_);
    rv->setContentsMargins(0, 6, 0, 0);
    rv->setSpacing(6);
    rv->addWidget(codeRow_);
    rv->addWidget(descriptionRow_);
    rv->addWidget(rateRow_);
    rv->addSpacing(4);
    rv->addWidget(addButton_, 0, Qt::AlignLeft);

    notice_ = new InlineAlert({}, PillTone::Success, QStringLiteral("✓"));
    notice_->setObjectName(QStringLiteral("hsnNotice"));
    notice_->setVisible(false);

    auto* body = new QWidget;
    auto* bv = new QVBoxLayout(body);
    bv->setContentsMargins(0, 0, 0, 0);
    bv->setSpacing(12);
    auto* cardChild = new QWidget;
    auto* cv = new QVBoxLayout(cardChild);
    cv->setContentsMargins(0, 0, 0, 0);
    cv->setSpacing(10);
    cv->addWidget(inputRow);
    cv->addWidget(resultBox_);
    bv->addWidget(notice_);
    bv->addWidget(new SectionCard(QStringLiteral("Item ka naam likhiye"),
                                  QStringLiteral("Sahi HSN code + GST rate apne aap mil jayega."), nullptr, cardChild));
    auto* bundled = textLabel(QStringLiteral("Bundled for: atta, rice, dal, sugar, oil, tea, milk, biscuit, soap, mobile, "
                                             "shampoo, AC, TV, salt, masala, pen… aur Groq se aur bhi."),
                              0.9, false, true);
    bundled->setContentsMargins(AppTheme::cardDecoration(false).shadowMargins.left(), 0, 0, 0);  // in line with the card
    bv->addWidget(bundled);

    auto* appBar = new FeatureAppBar(title(), subtitle());
    connect(appBar, &FeatureAppBar::backRequested, this, &SmartHsnScreen::backRequested);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(appBar);
    page->addWidget(new PageBody(body, false), 1);
    // The background is painted by hand from the theme colours, so a theme change has to ask for a
    // repaint.
    connect(&ctx.theme, &ThemeProvider::changed, this, [this] { update(); });
    refresh();
}

// Goes through textChanged, so a match for another name is dropped; it fills the field but starts
// no search.
void SmartHsnScreen::setItemName(const QString& name) { name_->setText(name); }

void SmartHsnScreen::find() {
    const QString name = name_->text().trimmed();
    if (name.isEmpty() || busy_) return;
    // Set before the lookup starts: an answer delivered inside lookup() itself would otherwise
    // have its reset overwritten, and the button would stay disabled.
    busy_ = true;
    refresh();
    // The answer may arrive after the screen is gone, so the callback holds a guarded pointer,
    // which turns null then, and its own copy of the name.
    QPointer<SmartHsnScreen> self(this);
    HsnService().lookup(name, [self, name](const HsnMatch& m) {
        if (!self) return;
        // Cleared even when the answer is dropped, or the Find button would stay disabled for
        // good.
        self->busy_ = false;
        // An answer for a name that was edited meanwhile is not shown.
        if (self->name_->text().trimmed() == name) {
            self->match_ = m;
            self->matchedName_ = name;
        }
        self->refresh();
    });
}

void SmartHsnScreen::addItem() {
    if (!match_) return;
    try {
        // Saved under the name the match was found for, which the textChanged handler keeps equal
        // to the trimmed field.
        ctx_.state.saveItemFromHsn(*match_, matchedName_);
    } catch (const std::exception& e) {
        // A refused or failed save keeps the screen open with the reason.
        notice_->setTone(PillTone::Danger);
        notice_->setText(ownerMessage(QStringLiteral("Item save nahi ho paya"), e));
        notice_->setVisible(true);
        return;
    }
    notice_->setTone(PillTone::Success);
    notice_->setText(addedNotice());
    notice_->setVisible(true);
    // The confirmation goes out before the request to close, so the host has the text in hand.
    // Nothing of the screen is touched after the last signal, since the host may get rid of it
    // there.
    Q_EMIT itemAdded(addedNotice());
    Q_EMIT closeRequested();
}

void SmartHsnScreen::refresh() {
    findButton_->setEnabled(!busy_);
    spinner_->setVisible(busy_);
    const QStringList rows = resultRows();
    resultBox_->setVisible(match_.has_value());
    // value(i) gives an empty string past the end of the list, so without a match the hidden rows
    // are cleared instead of read out of range.
    codeRow_->setText(rows.value(0));
    descriptionRow_->setText(rows.value(1));
    rateRow_->setText(rows.value(2));
}

QStringList SmartHsnScreen::resultRows() const {
    if (!match_) return {};
    // The order is fixed: refresh() takes code, description and rate by index 0 to 2. An empty
    // code shows as "HSN Code:  —".
    return {row(QStringLiteral("HSN Code"), match_->code.isEmpty() ? QStringLiteral("—") : match_->code),
            row(QStringLiteral("Description"), match_->description),
            row(QStringLiteral("GST rate"), rateText(match_->gstRate))};
}

QString SmartHsnScreen::noticeText() const { return notice_->isVisibleTo(this) ? notice_->text() : QString(); }

}  // namespace tijorix::ui
