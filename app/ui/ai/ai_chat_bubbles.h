#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QWidget>

class QTimer;
class QToolButton;

namespace tijorix::ui {

// The owner's question: right-aligned white text on the brand gradient,
// exactly as typed (never read as Markdown).
class QuestionBubble : public QWidget {
    Q_OBJECT
public:
    explicit QuestionBubble(const QString& text, QWidget* parent = nullptr);
    QString text() const { return text_->text(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* text_;
};

// The assistant's answer: a card with a sparkle and "Sahayak", the answer
// drawn from its Markdown as selectable text, and Copy / Share buttons.
// Links are reported (linkActivated), never opened.
class AnswerBubble : public QWidget {
    Q_OBJECT
public:
    explicit AnswerBubble(const QString& markdown, QWidget* parent = nullptr);
    QString markdown() const { return markdown_; }
    QLabel* body() const { return body_; }
    QToolButton* copyButton() const { return copy_; }
    QToolButton* shareButton() const { return share_; }
    // Draws the answer again in the current theme.
    void restyle();

Q_SIGNALS:
    void copyRequested(const QString& markdown);
    void shareRequested(const QString& markdown);
    void linkActivated(const QString& target);

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    QString markdown_;
    QLabel* body_;
    QToolButton* copy_;
    QToolButton* share_;
};

// Three teal dots that pulse one after the other while an answer is awaited.
// Each dot runs a 900 ms cycle, the second and third 160 and 320 ms behind.
class TypingBubble : public QWidget {
    Q_OBJECT
public:
    explicit TypingBubble(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {84, 40}; }
    bool isAnimating() const;
    // The scale of dot i (0-2) at a point of the 900 ms cycle (0 to 1).
    static qreal dotScale(int dot, qreal cycle);

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QTimer* timer_;
    QElapsedTimer clock_;
};

}  // namespace tijorix::ui
