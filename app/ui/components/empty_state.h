#pragma once

#include <QMargins>
#include <QWidget>
#include <optional>

namespace tijorix::ui {

class ClampedLabel;
class IconBadge;

// What a list shows when it has nothing yet: an icon in a tinted circle, a
// bold title, a secondary message and, optionally, a button under them.
// Compact: smaller and without the card frame.
class EmptyState : public QWidget {
    Q_OBJECT
public:
    EmptyState(const QString& icon, const QString& title, const QString& message,
               QWidget* button = nullptr, bool compact = false,
               std::optional<QMargins> insets = std::nullopt, QWidget* parent = nullptr);

    QString title() const;
    QString message() const;
    QString icon() const;
    QWidget* button() const { return button_; }
    bool isCompact() const { return compact_; }
    IconBadge* iconBadge() const { return icon_; }
    ClampedLabel* titleLabel() const { return title_; }
    ClampedLabel* messageLabel() const { return message_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool compact_;
    IconBadge* icon_;
    ClampedLabel* title_;
    ClampedLabel* message_;
    QWidget* button_;
};

}  // namespace tijorix::ui
