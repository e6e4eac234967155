#pragma once

#include <QWidget>

#include "legal/legal_docs.h"

class QLabel;
class QPushButton;
class QTimer;

namespace tijorix::ui {

class FeatureAppBar;
class InlineAlert;

// One legal document, read-only: its title, "v1.0.0 · 13 September 2026",
// the action "Copy text" and the selectable body text.
class LegalDocScreen : public QWidget {
    Q_OBJECT
public:
    explicit LegalDocScreen(const LegalSection& section, QWidget* parent = nullptr);

    static QString copiedText() { return QStringLiteral("Text copy ho gaya."); }

    const LegalSection& section() const { return section_; }
    FeatureAppBar* appBar() const { return bar_; }
    QPushButton* copyButton() const { return copy_; }
    QLabel* bodyLabel() const { return body_; }
    // The last note shown to the user (empty when none).
    QString lastMessage() const { return lastMessage_; }

    void copyText();

Q_SIGNALS:
    void backRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyTextColor();

    LegalSection section_;
    FeatureAppBar* bar_;
    QPushButton* copy_;
    QLabel* body_;
    InlineAlert* note_;
    QTimer* noteTimer_ = nullptr;
    QString lastMessage_;
};

}  // namespace tijorix::ui
