#pragma once

#include <QObject>
#include <QStringList>

namespace tijorix {

enum class ThemeMode { light, dark };

// Light or dark theme, light until the user switches. Kept as the flag
// "is_dark_mode" in the preferences store.
class ThemeProvider : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kDarkModeKey = "is_dark_mode";
    // The preference keys this class keeps.
    static QStringList keys() { return {QString::fromLatin1(kDarkModeKey)}; }

    // Loads the stored choice (see load()).
    explicit ThemeProvider(QObject* parent = nullptr);

    ThemeMode mode() const { return mode_; }
    bool isDark() const { return mode_ == ThemeMode::dark; }

    // Dark when isDark, light otherwise; stores "is_dark_mode" = isDark (a
    // storage failure is ignored), then emits changed().
    void toggleTheme(bool isDark);

    // Dark exactly when "is_dark_mode" is stored as true, light otherwise
    // (also when the store fails); then emits changed().
    void load();

Q_SIGNALS:
    void changed();

private:
    ThemeMode mode_ = ThemeMode::light;
};

}  // namespace tijorix
