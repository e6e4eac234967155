#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QPushButton;
class QStackedWidget;
class QTimer;

namespace tijorix::ui {

class FeatureAppBar;
class InlineAlert;
class LegalDocScreen;

// The legal pack: a header card with the entity, the public policy link,
// e-mail and "Copy for CA / Lawyer", one card per document (opening it
// read-only), and, when acceptance is required, the acceptance card with its
// checkbox and "Accept & Continue".
//
// Accepting emits accepted() (and calls the optional callback); storing the
// acceptance is the caller's job (LegalService::acceptCurrent).
class LegalScreen : public QWidget {
    Q_OBJECT
public:
    explicit LegalScreen(bool requireAcceptance, std::function<void()> onAccepted = {},
                         QWidget* parent = nullptr);

    static QString copiedAllText() {
        return QStringLiteral("Sabhi legal documents copy ho gaye — CA/lawyer ko bhej sakte hain.");
    }
    static QString linkFailedText(const QString& address);
    // An icon glyph for a section's icon keyword.
    static QString iconGlyph(const QString& keyword);

    bool requiresAcceptance() const { return requireAcceptance_; }
    FeatureAppBar* appBar() const { return bar_; }
    QPushButton* copyAllButton() const { return copyAll_; }
    QPushButton* policyUrlButton() const { return policyUrl_; }
    QPushButton* emailButton() const { return email_; }
    QPushButton* copyForCaButton() const { return copyForCa_; }
    QWidget* acceptanceCard() const { return acceptanceCard_; }  // null when not required
    QCheckBox* acceptCheckBox() const { return acceptBox_; }
    QPushButton* acceptButton() const { return accept_; }
    // The section cards, in order; clicking one opens the document.
    QList<QWidget*> sectionCards() const { return sectionCards_; }
    // The open document, or null while the list is shown.
    LegalDocScreen* openDocument() const { return doc_; }
    // The last note shown to the user (empty when none).
    QString lastMessage() const { return lastMessage_; }

    // Whether a back button is shown (opened from the profile or settings).
    void setCanGoBack(bool canGoBack);

    void copyAll();
    void openSection(const QString& id);
    void closeDocument();
    // Opens an address in the external application; shows a note when that fails.
    bool openAddress(const QString& address);

Q_SIGNALS:
    void accepted();
    void backRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeaderCard();
    QWidget* buildAcceptanceCard();
    void showMessage(const QString& text, bool ok);

    bool requireAcceptance_;
    std::function<void()> onAccepted_;
    QStackedWidget* stack_;
    FeatureAppBar* bar_ = nullptr;
    QPushButton* copyAll_ = nullptr;
    QPushButton* policyUrl_ = nullptr;
    QPushButton* email_ = nullptr;
    QPushButton* copyForCa_ = nullptr;
    QWidget* acceptanceCard_ = nullptr;
    QWidget* acceptRow_ = nullptr;
    QCheckBox* acceptBox_ = nullptr;
    QPushButton* accept_ = nullptr;
    QList<QWidget*> sectionCards_;
    InlineAlert* note_ = nullptr;
    QTimer* noteTimer_ = nullptr;
    LegalDocScreen* doc_ = nullptr;
    QString lastMessage_;
};

}  // namespace tijorix::ui
