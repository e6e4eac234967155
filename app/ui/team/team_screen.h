#pragma once

#include "auth/role.h"
#include "state/change_set.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tijorix::ui {

struct AppContext;
class AutoFitText;
class ClampedLabel;
class FeatureAppBar;
class InlineAlert;
class ResponsiveRow;

// "Team & CA Access": the figures a CA looks at (sales, GST payable, what
// customers owe) and the owner's team logins. Adding a member makes a login
// on this computer (e-mail, password and the role staff or CA) that opens
// this shop; nothing is sent anywhere. The owner sees the logins with a
// button to remove each.
class TeamScreen : public QWidget {
    Q_OBJECT
public:
    // Window widths below this stack the invite form's fields.
    static constexpr int kStackBelow = 600;

    explicit TeamScreen(AppContext& ctx, QWidget* parent = nullptr);

    static QString titleText() { return QStringLiteral("Team & CA Access"); }
    static QString subtitleText() { return QStringLiteral("Staff roles aur CA read-only access"); }
    // The notice after a login was made.
    static QString addedNotice(const QString& email, Role role);

    // What the screen shows, for tests.
    QString totalSalesText() const;
    QString gstPayableText() const;
    QString outstandingText() const;
    QString noticeText() const;
    bool noticeIsError() const { return noticeError_; }
    // "email — role" per login listed.
    QStringList listedLogins() const;
    bool isBusy() const { return busy_; }
    ResponsiveRow* inviteRow() const { return inviteRow_; }

Q_SIGNALS:
    void backRequested();

private:
    void refresh();
    void refreshTeam();
    void invite();
    void remove(const QString& id, const QString& email);
    void showNotice(const QString& text, bool error);
    void setBusy(bool busy);

    AppContext& ctx_;
    FeatureAppBar* appBar_;
    AutoFitText* totalSales_;
    AutoFitText* gstPayable_;
    AutoFitText* outstanding_;
    QLineEdit* email_;
    QLineEdit* password_;
    QComboBox* role_;
    QPushButton* invite_;
    ResponsiveRow* inviteRow_;
    InlineAlert* notice_;
    QWidget* teamCard_;
    QVBoxLayout* teamList_;
    ClampedLabel* teamEmpty_;
    bool noticeError_ = false;
    bool busy_ = false;
};

}  // namespace tijorix::ui
