#pragma once

#include <QObject>
#include <QStringList>

namespace tijorix {

// The desktop power-user preferences, each a flag in the preferences store:
// "ui_power_user_mode" (default false), "ui_dense_tables", "ui_show_shortcut_hints"
// and "ui_side_panel" (each default true).
//
// Dense layout (powerUser and denseTables together) is a process-wide flag read
// by the shared UI kit through denseLayout(); it is recomputed whenever either
// field changes and after loading.
class UiPrefs : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kPowerUserKey = "ui_power_user_mode";
    static constexpr const char* kDenseTablesKey = "ui_dense_tables";
    static constexpr const char* kShowHintsKey = "ui_show_shortcut_hints";
    static constexpr const char* kSidePanelKey = "ui_side_panel";
    // The preference keys this class keeps.
    static QStringList keys() {
        return {QString::fromLatin1(kPowerUserKey), QString::fromLatin1(kDenseTablesKey),
                QString::fromLatin1(kShowHintsKey), QString::fromLatin1(kSidePanelKey)};
    }

    // Loads the stored flags (see load()).
    explicit UiPrefs(QObject* parent = nullptr);

    bool powerUser() const { return powerUser_; }
    bool denseTables() const { return denseTables_; }
    bool showHints() const { return showHints_; }
    bool sidePanel() const { return sidePanel_; }

    // The process-wide dense-layout flag: the UI kit spaces by 4 instead of 7
    // logical pixels while it is set.
    static bool denseLayout();

    // Reads the four flags (a missing or unreadable one takes its default),
    // recomputes dense layout and emits changed().
    void load();

    // Each sets its field, recomputes dense layout, emits changed(), then
    // stores the flag under its key (a storage failure is ignored).
    void setPowerUser(bool value);
    void setDenseTables(bool value);
    void setShowHints(bool value);
    void setSidePanel(bool value);

Q_SIGNALS:
    void changed();

private:
    void recomputeDense();
    void applyAndStore(bool& field, bool value, const char* key);

    bool powerUser_ = false;
    bool denseTables_ = true;
    bool showHints_ = true;
    bool sidePanel_ = true;
};

}  // namespace tijorix
