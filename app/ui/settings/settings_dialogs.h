#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tijorix {
class UpdateService;
}

namespace tijorix::ui {

// "Release manifest URL": the address of the release manifest, starting with
// the current one. "Save" hands the text to the update service; an address it
// refuses keeps the dialog open with the reason and the old address kept.
class ManifestUrlDialog : public QDialog {
    Q_OBJECT
public:
    ManifestUrlDialog(UpdateService& service, QWidget* parent = nullptr);

    static QString exampleUrl() { return QStringLiteral("https://updates.example.com/tijorix/latest.json"); }

    QLineEdit* urlEdit() const { return url_; }
    QLabel* errorLabel() const { return error_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    // Runs "Save"; true when the address was stored (and the dialog accepted).
    bool save();

private:
    UpdateService& service_;
    QLineEdit* url_;
    QLabel* error_;
    QPushButton* cancel_;
    QPushButton* save_;
};

// "Power User Shortcuts": the keys of the desktop counter in two columns (key,
// what it does) and "Close". The list only informs; the shell owns the keys.
class PowerShortcutsDialog : public QDialog {
    Q_OBJECT
public:
    explicit PowerShortcutsDialog(QWidget* parent = nullptr);

    struct Row {
        const char* keys;
        const char* action;
    };
    static const QList<Row>& rows();
};

}  // namespace tijorix::ui
