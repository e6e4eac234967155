#pragma once

#include "app/gate_services.h"

#include <QWidget>
#include <memory>

namespace tijorix {
class AppState;
class LocaleProvider;
class ThemeProvider;
class UiPrefs;
}  // namespace tijorix

namespace tijorix::ui {

class RootGate;

// The root object: creates the shared state objects (application state,
// language, theme, interface preferences; the sector catalogue is the shared
// instance), applies the theme and language, and puts RootGate at its root.
// A theme change cross-fades over 200 ms.
class TijorixApp : public QWidget {
    Q_OBJECT
public:
    explicit TijorixApp(QWidget* parent = nullptr);
    TijorixApp(GateServices services, ScreenFactory factory, QWidget* parent = nullptr);
    ~TijorixApp() override;

    AppContext& context() { return *ctx_; }
    RootGate* gate() const { return gate_; }

    // Starts the background loads of settings (service keys and the like);
    // each failure is logged and ignored.
    static void startBackgroundLoads();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyTheme(bool animate);
    void applyLocale();

    std::unique_ptr<AppState> state_;
    std::unique_ptr<LocaleProvider> locale_;
    std::unique_ptr<ThemeProvider> theme_;
    std::unique_ptr<UiPrefs> prefs_;
    std::unique_ptr<AppContext> ctx_;
    RootGate* gate_ = nullptr;
    bool windowMinimized_ = false;
};

}  // namespace tijorix::ui
