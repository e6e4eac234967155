#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>
#include <optional>

namespace tijorix::ui {

class ClampedLabel;

// A titled card: a 3-pixel accent bar before the title, the subtitle under
// it (up to two lines), an optional action at the right, then the content.
class SectionCard : public QWidget {
    Q_OBJECT
public:
    SectionCard(const QString& title, const QString& subtitle, QWidget* action, QWidget* child,
                std::optional<QMargins> insets = std::nullopt, const QColor& accent = {},
                QWidget* parent = nullptr);
    SectionCard(const QString& title, QWidget* child, QWidget* parent = nullptr);

    QString title() const;
    QString subtitle() const;
    QWidget* action() const { return action_; }
    QWidget* child() const { return child_; }
    ClampedLabel* titleLabel() const { return title_; }
    ClampedLabel* subtitleLabel() const { return subtitle_; }
    // The accent in use: the given colour, or the theme's primary.
    QColor accent() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ClampedLabel* title_;
    ClampedLabel* subtitle_;
    QWidget* action_;
    QWidget* child_;
    QColor accent_;
};

}  // namespace tijorix::ui
