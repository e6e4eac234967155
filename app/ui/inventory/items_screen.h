#pragma once

#include "records/item.h"

#include <QWidget>

class QLineEdit;
class QListView;
class QModelIndex;
class QPushButton;
class QTableView;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace tijorix::ui {

struct AppContext;
class ClampedLabel;
class EmptyState;
class FeatureAppBar;
class InlineAlert;
class ItemDeleteDialog;
class ItemDelegate;
class ItemSheet;
class ItemsModel;
class SearchFilterModel;
class SectionCard;
class StatTile;

// "Items & Stock": the shop's product master. Three tiles (SKUs, low-stock
// alerts, stock value over all items), a search over name, HSN code and
// barcode beside the "Low Stock (n)" chip, and the items as a table on wide
// windows (900 px or more) or as cards otherwise. From here the owner adds,
// edits and deletes items and moves their stock by steps.
//
// The list is an ItemsModel behind a search filter, drawn by a table view or
// a list of painted cards: a change of an item updates its row in place.
class ItemsScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNoticeMs = 4000;

    explicit ItemsScreen(AppContext& ctx, QWidget* parent = nullptr);
    ~ItemsScreen() override;

    struct Stats {
        int count = 0;
        int low = 0;
        double value = 0;  // sum of rate × stock
    };
    static Stats statsOf(const QList<Item>& items);

    QString query() const { return query_; }
    void setQuery(const QString& text);  // as if typed into the search box
    bool lowOnly() const { return lowOnly_; }
    void setLowOnly(bool on);            // as if the chip were tapped
    QList<Item> shownItems() const;
    bool showsTable() const { return table_; }

    ItemsModel* model() const { return model_; }
    SearchFilterModel* shownModel() const { return filter_; }
    QTableView* tableView() const { return tableView_; }
    QListView* cardView() const { return cardView_; }
    SectionCard* tableCard() const { return tableCard_; }
    QWidget* cardsHolder() const { return cards_; }
    ItemDelegate* tableDelegate() const { return tableDelegate_; }
    ItemDelegate* cardDelegate() const { return cardDelegate_; }
    QWidget* emptyHolder() const { return emptyHolder_; }
    EmptyState* noMatch() const { return noMatch_; }
    QLineEdit* searchBox() const { return search_; }
    QToolButton* lowChip() const { return chip_; }
    FeatureAppBar* appBar() const { return appBar_; }
    QToolButton* titleAddButton() const { return titleAdd_; }
    QPushButton* tableAddButton() const { return tableAdd_; }
    QList<StatTile*> tiles() const { return tiles_; }
    QString lowCaption() const;
    QString noticeText() const;  // "" when no notice is shown

    // The actions, as the buttons run them.
    ItemSheet* openAddSheet();
    ItemSheet* openEditSheet(const Item& item);
    ItemDeleteDialog* openDeleteDialog(const Item& item);
    // Adds delta to the item's stored stock; a failure is shown in red.
    void step(const Item& item, double delta);

Q_SIGNALS:
    void backRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshFigures();
    void refreshList();
    bool wantsTable() const;
    QWidget* buildTiles();
    QWidget* buildTable();
    QWidget* buildCards();
    void fitColumns();
    void onAction(const QModelIndex& index, int action);
    void showNotice(const QString& text);

    AppContext& ctx_;
    bool table_ = false;
    bool lowOnly_ = false;
    QString query_;
    FeatureAppBar* appBar_ = nullptr;
    QToolButton* titleAdd_ = nullptr;
    QPushButton* tableAdd_ = nullptr;
    InlineAlert* notice_ = nullptr;
    QTimer* noticeTimer_ = nullptr;
    QWidget* emptyHolder_ = nullptr;
    QWidget* content_ = nullptr;
    QLineEdit* search_ = nullptr;
    QToolButton* chip_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
    QList<StatTile*> tiles_;
    QList<ClampedLabel*> captions_;
    ItemsModel* model_ = nullptr;
    SearchFilterModel* filter_ = nullptr;
    ItemDelegate* tableDelegate_ = nullptr;
    ItemDelegate* cardDelegate_ = nullptr;
    QTableView* tableView_ = nullptr;
    QListView* cardView_ = nullptr;
    SectionCard* tableCard_ = nullptr;
    QWidget* cards_ = nullptr;
    EmptyState* noMatch_ = nullptr;
};

}  // namespace tijorix::ui
