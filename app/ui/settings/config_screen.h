#pragma once

#include "cloud/cloud_backup_status.h"
#include "theme/app_theme.h"

#include <QWidget>

#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tijorix {
struct HttpResponse;
}

namespace tijorix::ui {

struct AppContext;
class InlineAlert;
class SpinnerRing;

// "Cloud & AI Setup": the cloud AI key, the cloud project id and web API key,
// each with a connection test that uses the values in the fields (not the
// saved ones), and Save. The keys are kept in the secret store; where no
// system credential store is reachable the screen says they stay in the
// owner-only preferences file. A save that could not be stored says so and
// keeps what was typed.
class ConfigScreen : public QWidget {
    Q_OBJECT
public:
    explicit ConfigScreen(AppContext& ctx, QWidget* parent = nullptr);
    // The cloud badge of the header: set up or not, and the last backup's
    // time and result.
    static std::pair<QString, PillTone> cloudBadge(bool configured, const CloudBackupStatus& last);
    // The start of a test's result when nothing answered: "Could not connect. "
    // or "No answer in 5 seconds. ".
    static QString unreachableText(const HttpResponse& r);

    static QString title() { return QStringLiteral("Cloud & AI Setup"); }
    static QString savedText() { return QStringLiteral("Backend settings saved successfully!"); }
    // The host the cloud test asks (tests point it at a local server).
    void setFirestoreBase(const QString& base) { firestoreBase_ = base; }

    void testAi();
    void testCloud();
    // Stores the three values; true when they were stored.
    bool save();

    QLineEdit* aiKeyField() const { return aiKey_; }
    QLineEdit* projectField() const { return project_; }
    QLineEdit* cloudKeyField() const { return cloudKey_; }
    QPushButton* testAiButton() const { return testAi_; }
    QPushButton* testCloudButton() const { return testCloud_; }
    QLabel* aiResult() const { return aiResult_; }
    QLabel* cloudResult() const { return cloudResult_; }
    InlineAlert* notice() const { return notice_; }
    InlineAlert* storeNote() const { return storeNote_; }
    bool isTestingAi() const { return testingAi_; }
    bool isTestingCloud() const { return testingCloud_; }

Q_SIGNALS:
    void backRequested();
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showResult(QLabel* label, const QString& text, bool good);

    AppContext& ctx_;
    QString firestoreBase_ = QStringLiteral("https://firestore.googleapis.com");
    QLineEdit* aiKey_ = nullptr;
    QLineEdit* project_ = nullptr;
    QLineEdit* cloudKey_ = nullptr;
    QPushButton* testAi_ = nullptr;
    QPushButton* testCloud_ = nullptr;
    SpinnerRing* aiSpinner_ = nullptr;
    SpinnerRing* cloudSpinner_ = nullptr;
    QLabel* aiResult_ = nullptr;
    QLabel* cloudResult_ = nullptr;
    InlineAlert* notice_ = nullptr;
    InlineAlert* storeNote_ = nullptr;
    bool testingAi_ = false;
    bool testingCloud_ = false;
};

}  // namespace tijorix::ui
