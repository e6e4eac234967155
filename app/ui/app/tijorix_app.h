#pragma once

#include "app/gate_services.h"

#include <QWidget>
#include <memory>

namespace tijorix {
class AppServices;
class AppState;
class LocaleProvider;
class ThemeProvider;
class UiPrefs;
}  // namespace tijorix

namespace tijorix::ui {

class RootGate;

// The root object: creates the shared state objects (application state,
// language, theme, interface preferences) over the program's services (which
// also hold the sector catalogue), applies the theme and language, and puts
// RootGate at its root. A theme change cross-fades over 200 ms.
//
// The services are the program's (created once before the window) and
// outlive this object.
class TijorixApp : public QWidget {
    Q_OBJECT
public:
    explicit TijorixApp(AppServices& services, QWidget* parent = nullptr);
    TijorixApp(AppServices& services, GateServices gate, ScreenFactory factory, QWidget* parent = nullptr);
    ~TijorixApp() override;

    AppContext& context() { return *ctx_; }
    RootGate* gate() const { return gate_; }

    // Starts the background loads of settings (service keys and the like);
    // each failure is logged and ignored.
    static void startBackgroundLoads(AppServices& services);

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
