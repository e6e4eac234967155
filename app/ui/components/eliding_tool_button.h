#pragma once

#include <QToolButton>

namespace tijorix::ui {

// A tool button whose text is cut at the right with an ellipsis when the
// layout gives it less room than the whole text needs, instead of being
// clipped on both sides. The whole text stays available as fullText() and as
// the size hint, so the button grows back when room returns.
class ElidingToolButton : public QToolButton {
    Q_OBJECT
public:
    explicit ElidingToolButton(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    QString fullText() const { return full_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();
    QString full_;
};

}  // namespace tijorix::ui
