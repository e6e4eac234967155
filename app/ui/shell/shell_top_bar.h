#pragma once

#include <QWidget>

class QAbstractButton;
class QHBoxLayout;
class QLabel;

namespace tijorix::ui {

// The bar above the shell's body. Wide windows: a search look-alike that
// opens the command palette, the sector chip and the actions. Narrow ones:
// the drawer's menu button, the brand block (or the page title) and the
// compact or medium action set.
class ShellTopBar : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Wide, Medium, Compact };

    struct Model {
        Mode mode = Mode::Wide;
        QString title;         // narrow windows when the brand block is not shown
        bool brandBlock = false;
        QString businessChip;  // narrow brand block
        QString initials;      // avatar text
        QString sectorEmoji;
        QString sectorTitle;
        bool panelOpen = false;
        // Features whose dialogs are not built yet are shown disabled.
        bool paletteAvailable = false;
        bool shortcutsAvailable = false;
        bool upiQrAvailable = false;
        bool testPaymentAvailable = true;  // a login that may not write the books gets it disabled
        QString languageLabel;
    };

    explicit ShellTopBar(QWidget* parent = nullptr);

    void setModel(const Model& model);
    const Model& model() const { return model_; }

    // The button with that tooltip (actions are found by what the user sees).
    QAbstractButton* action(const QString& tooltip) const;
    QList<QAbstractButton*> actions() const { return actions_; }
    QString avatarText() const;
    QString titleText() const;

    static QString closePanelTip() { return QStringLiteral("Close panel / पैनल बंद करें"); }

Q_SIGNALS:
    void menuRequested();
    void searchRequested();
    void notificationsRequested();
    void upiQrRequested();
    void languageRequested();
    void profileRequested();
    void closePanelRequested();
    void testPaymentRequested();
    void shortcutsRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    QAbstractButton* addAction(const QString& glyph, const QString& tip, void (ShellTopBar::*signal)(),
                               bool enabled = true);
    QAbstractButton* addAvatar(const QString& text, const QString& tip);

    Model model_;
    bool built_ = false;
    QHBoxLayout* row_ = nullptr;
    QList<QAbstractButton*> actions_;
    QLabel* title_ = nullptr;
    QAbstractButton* avatar_ = nullptr;
};

}  // namespace tijorix::ui
