/*
 * Builds two small dialogs, one for editing the release manifest address and one listing keyboard
 * shortcuts. The first passes the typed text to UpdateService and closes only if the service
 * accepts it; otherwise it stays open and shows the reason the service returned. The second is
 * filled from a fixed table and changes no settings.
 */
#include "settings/settings_dialogs.h"

#include "settings/update_service.h"
#include "records/notices.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tijorix::ui {

ManifestUrlDialog::ManifestUrlDialog(UpdateService& service, QWidget* parent) : QDialog(parent), service_(service) {
    setObjectName(QStringLiteral("ManifestUrlDialog"));
    setWindowTitle(QStringLiteral("Release manifest URL"));
    setMinimumWidth(440);
    auto* v = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Release manifest URL"));
    QFont f = title->font();
    f.setBold(true);
    // Scaled from the current font instead of a fixed size, so a 10 pt base gives an 11.5 pt
    // title.
    f.setPointSizeF(f.pointSizeF() * 1.15);
    title->setFont(f);
    v->addWidget(title);
    auto* help = new QLabel(QStringLiteral("HTTPS URL jahan latest.json (release manifest) host kiya hai. Khali chhodne "
                                           "par update check off ho jayega."));
    help->setWordWrap(true);
    v->addWidget(help);
    // With no address set the field starts empty, and the example address shows as a placeholder.
    url_ = new QLineEdit(service.manifestUrl().value_or(QString()));
    url_->setObjectName(QStringLiteral("manifestUrl"));
    url_->setPlaceholderText(exampleUrl());
    // These hints only steer input methods such as on-screen keyboards. They do not check the
    // text; that is left to setManifestUrl().
    url_->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
    url_->setClearButtonEnabled(true);
    v->addWidget(url_);
    error_ = new QLabel;
    error_->setObjectName(QStringLiteral("manifestUrlError"));
    error_->setWordWrap(true);
    QPalette pal = error_->palette();
    pal.setColor(QPalette::WindowText, alertcolors::red());
    error_->setPalette(pal);
    // Takes no room in the layout until save() has a refusal to show.
    error_->hide();
    v->addWidget(error_);
    auto* buttons = new QHBoxLayout;
    cancel_ = new QPushButton(QStringLiteral("Cancel"));
    save_ = new QPushButton(QStringLiteral("Save"));
    // As the default button it is also triggered by Enter in the address field.
    save_->setDefault(true);
    save_->setProperty("tjxVariant", QStringLiteral("primary"));
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);
    v->addLayout(buttons);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Connected to save() and not to accept(), so a refused address cannot close the dialog.
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
}

bool ManifestUrlDialog::save() {
    // An empty return value means accepted; anything else is the message for the owner. An empty
    // field takes the same path, with no special case here.
    const QString refused = service_.setManifestUrl(url_->text());
    if (!refused.isEmpty()) {
        error_->setText(refused);
        error_->show();
        return false;
    }
    // Reached only after the service took the address, so callers can treat an accepted dialog as
    // a stored change.
    accept();
    return true;
}

// Built on the first call and then shared by reference. The list order is the display order. The
// entries are text only, so editing one does not change what a key does.
const QList<PowerShortcutsDialog::Row>& PowerShortcutsDialog::rows() {
    static const QList<Row> list{
        {"Ctrl + K", "Command palette — search every screen"},
        {"Ctrl + 1…5", "Dashboard, POS, Voice, Customers, AI"},
        {"Ctrl + N", "New GST invoice"},
        {"Ctrl + R", "Scan a receipt (OCR)"},
        {"Ctrl + B", "Collapse / expand the sidebar"},
        {"Ctrl + /", "This list"},
        {"Esc", "Close the side panel"},
        {"F1", "POS / billing counter"},
        {"F2", "Items & products"},
        {"F12", "UPI QR code"},
    };
    return list;
}

PowerShortcutsDialog::PowerShortcutsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PowerShortcutsDialog"));
    setWindowTitle(QStringLiteral("Power User Shortcuts"));
    auto* v = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Power User Shortcuts"));
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    title->setFont(f);
    v->addWidget(title);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(6);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setBold(true);
    int r = 0;
    for (const Row& row : rows()) {
        auto* key = new QLabel(QString::fromUtf8(row.keys));
        // Every key label carries this same name, so a lookup by name has to expect one match per
        // row.
        key->setObjectName(QStringLiteral("shortcutKey"));
        key->setFont(mono);
        auto* action = new QLabel(QString::fromUtf8(row.action));
        action->setObjectName(QStringLiteral("shortcutAction"));
        grid->addWidget(key, r, 0);
        grid->addWidget(action, r, 1);
        ++r;
    }
    // The descriptions take any spare width, which keeps the key column as narrow as its longest
    // entry.
    grid->setColumnStretch(1, 1);
    v->addLayout(grid);
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setDefault(true);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    h->addWidget(close);
    v->addLayout(h);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace tijorix::ui
