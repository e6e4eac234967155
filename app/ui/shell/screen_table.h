#pragma once

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace tijorix::ui {

class AppShell;

// Where a screen may be shown.
enum class ScreenPlace : unsigned {
    Tab = 0x1,    // one of the five main tabs (its embedded form)
    Panel = 0x2,  // the side panel beside the current tab on wide windows
    Page = 0x4,   // a full page pushed over the shell
};
Q_DECLARE_FLAGS(ScreenPlaces, ScreenPlace)
Q_DECLARE_OPERATORS_FOR_FLAGS(ScreenPlaces)

// One screen: how the navigation lists it, where it may be shown, the
// commands that open it and how it is made. A screen this build does not
// have yet has no maker; the navigation lists it disabled.
struct ScreenRow {
    using Maker = std::function<QWidget*(AppShell& shell)>;

    QString id;  // ScreenIds::k...
    QString icon;
    QString title;
    QString subtitle;
    ScreenPlaces places;
    QStringList commands;   // CommandIds::kOpen... that open it
    bool embedded = false;  // listed as a screen that embeds in the shell
    Maker make;             // the side-panel or page form
    Maker makeTab;          // the main-tab form

    bool canBePanel() const { return places.testFlag(ScreenPlace::Panel); }
    bool canBePage() const { return places.testFlag(ScreenPlace::Page); }
    bool canBeTab() const { return places.testFlag(ScreenPlace::Tab); }
};

// The table of screens. standard() is this build's one table; a shell keeps
// its own copy so that a host (or a test) can replace a row's maker.
class ScreenTable {
public:
    static const ScreenTable& standard();

    const QList<ScreenRow>& rows() const { return rows_; }
    const ScreenRow* find(const QString& id) const;
    // The screen a palette or keyboard command opens, or empty.
    QString screenForCommand(const QString& commandId) const;

    // Replaces the maker of a screen (an empty maker removes it); a screen
    // missing from the table is added as panel-or-page.
    void setMaker(const QString& id, ScreenRow::Maker maker);
    void setTabMaker(const QString& id, ScreenRow::Maker maker);

    void add(ScreenRow row) { rows_ << std::move(row); }

private:
    ScreenRow& rowFor(const QString& id, ScreenPlaces places);

    QList<ScreenRow> rows_;
};

}  // namespace tijorix::ui
