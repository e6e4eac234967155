#pragma once

#include <QDialog>

class QToolButton;

namespace tijorix {
class LocaleProvider;
}

namespace tijorix::ui {

// "Select Language": one chip per supported language, in the fixed order,
// each in its own script; the current language's chip is selected. Choosing
// another sets (and stores) it through the locale provider and closes the
// sheet; choosing the selected one again changes nothing.
class LanguageSheet : public QDialog {
    Q_OBJECT
public:
    explicit LanguageSheet(LocaleProvider& locale, QWidget* parent = nullptr);

    QList<QToolButton*> chips() const { return chips_; }
    // The language code of each chip, in order.
    QStringList codes() const { return codes_; }
    void choose(const QString& code);

private:
    LocaleProvider& locale_;
    QList<QToolButton*> chips_;
    QStringList codes_;
};

}  // namespace tijorix::ui
