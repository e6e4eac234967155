#pragma once

#include <QList>
#include <QLocale>
#include <QWidget>

class QToolButton;

namespace tijorix::ui {

class BrandLogo;
class ClampedLabel;

// Top bar of full-page screens. With a page to return to it shows a back
// button (tooltip in the interface language) and a small logo beside the
// title; otherwise the brand logo. Title and subtitle take one line each;
// the actions sit at the right.
class FeatureAppBar : public QWidget {
    Q_OBJECT
public:
    FeatureAppBar(const QString& title, const QString& subtitle = {}, const QList<QWidget*>& actions = {},
                  QWidget* parent = nullptr);

    // Whether there is a page to return to; whoever pushed the page sets it.
    void setCanGoBack(bool canGoBack);
    bool canGoBack() const { return canGoBack_; }

    QString title() const;
    QString subtitle() const;
    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    QList<QWidget*> actions() const { return actions_; }
    QToolButton* backButton() const { return back_; }
    BrandLogo* leadingLogo() const { return leadingLogo_; }
    BrandLogo* titleLogo() const { return titleLogo_; }
    ClampedLabel* titleLabel() const { return title_; }
    ClampedLabel* subtitleLabel() const { return subtitle_; }

    // The back button's tooltip in the given interface language.
    static QString backTooltip(const QLocale& locale = QLocale());

Q_SIGNALS:
    void backRequested();

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    bool canGoBack_ = false;
    QToolButton* back_;
    BrandLogo* leadingLogo_;
    BrandLogo* titleLogo_;
    ClampedLabel* title_;
    ClampedLabel* subtitle_;
    QList<QWidget*> actions_;
};

}  // namespace tijorix::ui
