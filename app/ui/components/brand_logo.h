#pragma once

#include <QWidget>

class QSvgRenderer;

namespace tijorix::ui {

// The brand mark, square, with rounded corners.
class BrandLogo : public QWidget {
    Q_OBJECT
public:
    static QString resourcePath() { return QStringLiteral(":/tijorix/ui/logo.svg"); }

    // A negative radius picks a quarter of the size.
    explicit BrandLogo(int size = 40, qreal cornerRadius = -1, QWidget* parent = nullptr);

    int logoSize() const { return size_; }
    qreal cornerRadius() const { return radius_; }
    bool isLoaded() const;

    QSize sizeHint() const override { return {size_, size_}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int size_;
    qreal radius_;
    QSvgRenderer* svg_;
};

}  // namespace tijorix::ui
