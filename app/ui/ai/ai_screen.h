#pragma once

#include "ai/store_context.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace tijorix::ui {

struct AppContext;
class AnswerBubble;
class InlineAlert;
class SpinnerRing;
class TypingBubble;

// "AI Business Sahayak": the owner asks about the shop in their own words and
// reads the assistant's answers, drawn from Markdown. Each question goes to
// the AI service with the shop's current figures, so it is answered offline
// too. One question at a time; the conversation lives only while the screen
// does. Links in answers are never opened: a web address is copied for the
// owner to paste in a browser.
class AiScreen : public QWidget {
    Q_OBJECT
public:
    struct ChatMsg {
        bool isUser = false;
        QString text;
    };
    // Longer questions are refused (with the text left in the field).
    static constexpr int kMaxQuestionChars = kMaxAssistantQuestionChars;

    explicit AiScreen(AppContext& ctx, QWidget* parent = nullptr);

    static QString titleText() { return QStringLiteral("AI Business Sahayak"); }
    static QStringList suggestions();
    static QString tooLongText();
    static QString copiedText() { return QStringLiteral("Jawaab copy ho gaya ✓"); }
    static QString linkCopiedText() { return QStringLiteral("Link copied — paste in browser"); }
    static QString shareSubject() { return QStringLiteral("Tijorix AI Advisory"); }

    // The only action: the send button, the field's Enter and the
    // suggestions all come here. Nothing happens for a blank question or
    // while an answer is awaited.
    void ask(const QString& question);
    void clear();
    // A link of an answer was activated.
    void activateLink(const QString& target);
    // The store context a question is sent with.
    QString storeContext() const;

    const QList<ChatMsg>& messages() const { return messages_; }
    bool isLoading() const { return loading_; }
    bool isTypingShown() const;
    bool isWelcomeShown() const;
    QString noteText() const;  // "" when no note is shown
    QPlainTextEdit* inputField() const { return input_; }
    QToolButton* sendButton() const { return send_; }
    QPushButton* clearButton() const { return clear_; }
    QList<QPushButton*> suggestionButtons() const { return suggestionButtons_; }
    QList<AnswerBubble*> answerBubbles() const;

Q_SIGNALS:
    // An answer was added to the conversation.
    void answered();

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildWelcome();
    QWidget* buildInputBar();
    void addRow(const ChatMsg& msg);
    void rebuildRows();
    void updateState();
    void scrollToBottom();
    void showNote(const QString& text, bool ok);
    void fitInput();

    AppContext& ctx_;
    QList<ChatMsg> messages_;
    bool loading_ = false;
    QPushButton* clear_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QScrollArea* chatScroll_ = nullptr;
    QWidget* chatCanvas_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QWidget* typingRow_ = nullptr;
    TypingBubble* typing_ = nullptr;
    QList<QPushButton*> suggestionButtons_;
    QPlainTextEdit* input_ = nullptr;
    QToolButton* send_ = nullptr;
    SpinnerRing* sendSpinner_ = nullptr;
    InlineAlert* note_ = nullptr;
};

}  // namespace tijorix::ui
