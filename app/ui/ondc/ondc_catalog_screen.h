#pragma once

#include <QPointer>

#include "records/business.h"

#include <QWidget>

#include <QDialog>
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;

namespace tijorix::ui {

struct AppContext;
class ClampedLabel;
class InlineAlert;
class OndcItemsModel;
class SectionCard;
class StatTile;

// "Seller Catalog": the items that go into the shop's ONDC catalogue, with
// the catalogue JSON to preview, copy, share or export for a seller app.
// Nothing is sent to the network, so the screen never calls the shop live;
// it says the catalogue is a draft and names the profile fields (city, PIN
// code, FSSAI number ...) still to be filled in, which the JSON leaves out.
class OndcCatalogScreen : public QWidget {
    Q_OBJECT
public:
    explicit OndcCatalogScreen(AppContext& ctx, QWidget* parent = nullptr);

    static QString titleText() { return QStringLiteral("Seller Catalog"); }
    static QString draftStatusText() { return QStringLiteral("🟡 Draft Catalog (Ready to Broadcast)"); }
    static int broadcastDelayMs() { return 1200; }

    // The current business, or the placeholder shop when none is loaded.
    Business business() const;
    QByteArray catalogJson() const;

    QString statusText() const;
    QString listTitle() const;
    QString noticeText() const;
    QString profileGapText() const;  // "" when the profile has everything
    int listedCount() const;
    QLineEdit* searchField() const { return search_; }
    QListView* listView() const { return list_; }
    QPushButton* broadcastButton() const { return broadcast_; }
    QPushButton* exportButton() const { return export_; }
    QToolButton* previewButton() const { return previewButton_; }
    QToolButton* shareButton() const { return shareButton_; }
    QDialog* previewDialog() const { return preview_; }
    bool isBroadcasting() const { return broadcasting_; }

    void shareJson();
    void showJsonPreview();
    void broadcastDemo();

Q_SIGNALS:
    void backRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void showNote(const QString& text, bool success);
    void editProfile();

    AppContext& ctx_;
    bool broadcasting_ = false;
    OndcItemsModel* model_ = nullptr;
    SectionCard* statusCard_ = nullptr;
    ClampedLabel* status_ = nullptr;
    InlineAlert* profileGap_ = nullptr;
    QPushButton* fillProfile_ = nullptr;
    QWidget* profileGapBox_ = nullptr;
    StatTile* skus_ = nullptr;
    QPushButton* broadcast_ = nullptr;
    QPushButton* export_ = nullptr;
    QToolButton* previewButton_ = nullptr;
    QToolButton* shareButton_ = nullptr;
    ClampedLabel* listTitle_ = nullptr;
    QLineEdit* search_ = nullptr;
    QListView* list_ = nullptr;
    ClampedLabel* empty_ = nullptr;
    InlineAlert* note_ = nullptr;
    QTimer* noteTimer_ = nullptr;
    // Cleared by Qt when the dialog goes (also while this screen is being destroyed).
    QPointer<QDialog> preview_;
};

}  // namespace tijorix::ui
