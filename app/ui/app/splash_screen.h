#pragma once

#include <QWidget>

class QLabel;

namespace tijorix::ui {

class SpinnerRing;

// Shown while the first checks run: the brand logo in a circular badge,
// "Tijorix", the tagline and a spinning ring. No controls.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(bool dark, QWidget* parent = nullptr);
    void setDark(bool dark);
    bool isDark() const { return dark_; }

    static QString title() { return QStringLiteral("Tijorix"); }
    static QString tagline() { return QStringLiteral("Duviv Uruver • GST & Kirana OS"); }

private:
    void applyTheme();
    bool dark_;
    QLabel* badge_;
    QLabel* title_;
    QLabel* tagline_;
    SpinnerRing* ring_;
};

}  // namespace tijorix::ui
