#pragma once

#include <QDialog>
#include <QList>

#include "commands/app_command.h"

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;

namespace tijorix::ui {

// The command palette: a search field over the list of commands it was
// opened with, drawn as a card at the top centre of the caller's window over
// a 45 % black barrier.
//
// Use: build the commands afresh (CommandCatalog::paletteCommands with the
// shell's runner) and call showCommandPalette(window, commands). Typing
// filters the list (AppCommand::matches on the trimmed text, list order kept);
// Up/Down move the highlighted row without wrapping; Enter, keypad Enter or a
// click runs the highlighted command; Escape or a click on the barrier closes
// without running anything. Running closes the palette first and calls the
// command's action from the event loop afterwards, so the action meets the
// shell with the palette gone. One palette runs at most one command, however
// quickly Enter is pressed again.
class CommandPalette : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 620;
    static constexpr int kMaxHeight = 460;
    static constexpr int kSideMargin = 16;
    static constexpr int kTopBottomMargin = 64;

    // `parent` is the widget whose window the palette covers (may be null).
    explicit CommandPalette(const QList<AppCommand>& commands, QWidget* parent = nullptr);

    // Opens a palette modally over `context`'s window and returns when it has
    // closed. A chosen command's action runs after this returns.
    static void showCommandPalette(QWidget* context, const QList<AppCommand>& commands);

    QString query() const { return query_; }
    int selectedIndex() const { return selectedIndex_; }
    const QList<AppCommand>& results() const { return results_; }
    // Id of the command this palette ran, empty while none.
    QString ranCommandId() const { return ranId_; }

    QLineEdit* searchField() const { return search_; }
    QListWidget* resultList() const { return list_; }
    QLabel* noMatchLabel() const { return noMatch_; }
    QFrame* card() const { return card_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setQuery(const QString& text);
    void rebuild();
    void setSelected(int index);
    void runAt(int index);
    void layoutCard();
    int contentHeight() const;

    QList<AppCommand> commands_;
    QList<AppCommand> results_;
    QString query_;
    int selectedIndex_ = 0;
    bool ran_ = false;
    QString ranId_;

    QFrame* card_ = nullptr;
    QLineEdit* search_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* noMatch_ = nullptr;
};

}  // namespace tijorix::ui
