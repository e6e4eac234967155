#pragma once

#include <QLayout>
#include <QList>
#include <functional>
#include <optional>

namespace tijorix::ui {

// Lays its items out in rows of equal-width tiles. How many columns and which
// gaps apply is decided from the width the layout gets, so one layout serves
// single columns, fixed rows and wrapping grids. Hidden items take no room.
class TileGridLayout : public QLayout {
public:
    enum class RowAlignment { Top, Center, Stretch };
    struct Arrangement {
        int columns = 1;
        int hSpacing = 0;
        int vSpacing = 0;
    };
    // Given the width inside the margins, returns the arrangement to use.
    using Policy = std::function<Arrangement(int width)>;

    explicit TileGridLayout(QWidget* parent = nullptr);
    ~TileGridLayout() override;

    void setPolicy(Policy policy);
    void setTileHeight(std::optional<int> height);
    std::optional<int> tileHeight() const { return tileHeight_; }
    void setRowAlignment(RowAlignment alignment);

    Arrangement arrangementFor(int width) const;
    // Width of one tile when the layout's content is `width` wide.
    int tileWidthFor(int width) const;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    Policy policy_;
    std::optional<int> tileHeight_;
    RowAlignment rowAlignment_ = RowAlignment::Top;
};

}  // namespace tijorix::ui
