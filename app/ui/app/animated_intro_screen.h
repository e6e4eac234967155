#pragma once

#include "settings/start_settings.h"

#include <QColor>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QVariantAnimation;

namespace tijorix::ui {

struct AppContext;

// The three-slide introduction shown before first use (and from the sign-in
// screen's tour link). Finishing or skipping stores "onboarding_completed" =
// true, then runs the done action and emits finished(), once.
class AnimatedIntroScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kOnboardingKey = StartSettings::kOnboardingCompleted;

    struct Slide {
        QString title;
        QString hindiTitle;
        QString subtitle;
        QString badge;
        QString icon;  // glyph drawn in the banner's circular badge
        QColor accent;
        QStringList features;
    };
    static const QList<Slide>& slides();

    explicit AnimatedIntroScreen(AppContext& ctx, std::function<void()> done = {}, QWidget* parent = nullptr);
    ~AnimatedIntroScreen() override;

    int currentIndex() const { return index_; }
    int slideCount() const { return static_cast<int>(slides().size()); }
    // Jumps to a slide (as a swipe does); out-of-range values are clamped.
    void setCurrentIndex(int index);
    bool isSkipVisible() const;
    QString mainButtonText() const;
    bool isCompleted() const { return completed_; }

    // Widths of the page dots as currently drawn.
    QList<qreal> dotWidths() const;

public Q_SLOTS:
    // Next slide, or completes on the last one.
    void nextPage();
    // Stores the onboarding flag, then runs the done action.
    void completeIntro();

Q_SIGNALS:
    void finished();
    void currentIndexChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void goTo(int index, bool animate);
    void updateChrome();
    void applyTheme();

    AppContext& ctx_;
    std::function<void()> done_;
    int index_ = 0;
    bool completed_ = false;
    bool faded_ = false;
    QWidget* viewport_ = nullptr;
    QList<QWidget*> pages_;
    QWidget* dots_ = nullptr;
    QPushButton* skip_ = nullptr;
    QPushButton* next_ = nullptr;
    QVariantAnimation* slide_ = nullptr;
    QVariantAnimation* fade_ = nullptr;
    QVariantAnimation* dotAnim_ = nullptr;
    QList<qreal> dotWidths_;
    QList<qreal> dotFrom_;
    qreal slideOffset_ = 0;  // current scroll position in slide widths
    int pressX_ = -1;
};

}  // namespace tijorix::ui
