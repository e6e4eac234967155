#pragma once

#include "settings/start_settings.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVariantAnimation;

#include "auth/local_auth_service.h"

namespace tijorix::ui {

struct AppContext;
class AnimatedIntroScreen;
class ClampedLabel;
class InlineAlert;
class SpinnerRing;
class StatePicker;

// The sign-in screen shown while nobody is signed in: one-tap demo roles,
// e-mail and password, registration of a new business, biometric sign-in as
// the latest local account, and (developer builds only) the books without
// any account. Wide windows also show the product showcase on the left.
//
// A successful sign-in starts the local session in the application state,
// which moves the app on by itself; the screen then emits signedIn().
class AuthScreen : public QWidget {
    Q_OBJECT
public:
    enum Tab { QuickRoles = 0, Login = 1, Register = 2 };
    // Preference that shows the credential-free developer entry in a
    // release build.
    static constexpr const char* kDevOfflineKey = StartSettings::kDevOfflineMode;

    explicit AuthScreen(AppContext& ctx, QWidget* parent = nullptr);
    ~AuthScreen() override;

    int currentTab() const { return tab_; }
    void setCurrentTab(int tab);
    QString errorMessage() const { return error_; }
    bool isBusy() const { return busy_; }
    bool biometricsAvailable() const { return biometricsAvailable_; }
    bool isShowcaseVisible() const;
    bool isOfflineModeOffered() const;
    // The introduction opened from the tour link, while it is shown.
    AnimatedIntroScreen* introOverlay() const { return intro_; }
    // The legal documents opened from the terms link, while they are shown.
    QWidget* legalOverlay() const { return legal_; }

    // Heading and sub-heading of each tab.
    static QString heading(int tab);
    // The register tab's state field and its message while none is chosen.
    static QString stateLabel();
    static QString msgChooseState();
    static QString subheading(int tab);

public Q_SLOTS:
    void handleLogin();
    void handleSignup();
    void quickLoginRole(int index);
    void handleBiometricLogin();
    void openOfflineMode();
    void openIntro();

Q_SIGNALS:
    void signedIn(const QString& userId);
    void busyChanged(bool busy);
    void errorChanged(const QString& message);
    // The terms link was followed; the legal documents open read-only over
    // the form.
    void termsRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildShowcase();
    QWidget* buildCard();
    QWidget* buildCompactHeader();
    QWidget* buildRolesPage();
    QWidget* buildLoginPage();
    QWidget* buildRegisterPage();
    QLabel* fieldLabel(const QString& text, QWidget* parent);
    void setBusy(bool busy);
    void setError(const QString& message);
    void updateLayoutMode();
    void applyTheme();
    void startEntryAnimation();
    void openTerms();
    // Runs a sign-in step after the busy state has been painted.
    void runBusy(std::function<void()> work);
    // Ends the busy state with a sign-in result (if the screen still exists).
    std::function<void(LocalAuthService::Result)> showResult();

    AppContext& ctx_;
    std::unique_ptr<LocalAuthService> auth_;
    int tab_ = QuickRoles;
    bool busy_ = false;
    bool biometricsAvailable_ = false;
    bool entryStarted_ = false;
    QString error_;

    QWidget* showcase_ = nullptr;
    QWidget* compactHeader_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* card_ = nullptr;
    QLabel* heading_ = nullptr;
    ClampedLabel* subheading_ = nullptr;
    QButtonGroup* tabs_ = nullptr;
    InlineAlert* errorBox_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QList<QAbstractButton*> roleButtons_;
    QLineEdit* loginEmail_ = nullptr;
    QLineEdit* loginPassword_ = nullptr;
    QPushButton* loginButton_ = nullptr;
    SpinnerRing* loginSpinner_ = nullptr;
    QWidget* biometricBlock_ = nullptr;
    QPushButton* biometricButton_ = nullptr;
    QLineEdit* regName_ = nullptr;
    QLineEdit* regShop_ = nullptr;
    QComboBox* regSector_ = nullptr;
    StatePicker* regState_ = nullptr;
    QLineEdit* regEmail_ = nullptr;
    QLineEdit* regPassword_ = nullptr;
    QCheckBox* regTerms_ = nullptr;
    QLabel* termsLink_ = nullptr;
    QPushButton* registerButton_ = nullptr;
    SpinnerRing* registerSpinner_ = nullptr;
    QPushButton* offlineButton_ = nullptr;
    QList<QWidget*> entryParts_;
    QList<QLabel*> mutedLabels_;
    QList<QLabel*> strongLabels_;
    QPointer<AnimatedIntroScreen> intro_;
    QPointer<QWidget> legal_;
};

}  // namespace tijorix::ui
