#pragma once

namespace tijorix {
class AppServices;
class AppState;
class LocaleProvider;
class ThemeProvider;
class UiPrefs;
class SectorService;
}  // namespace tijorix

namespace tijorix::ui {

// The shared objects every screen is offered: the application state, the
// language and theme choices, the interface preferences, the sector catalogue
// (the one of `services`) and the core services. Owned by TijorixApp (the
// services by their one owner) for the whole run; screens keep a reference
// and listen to the objects' changed() signals.
struct AppContext {
    AppState& state;
    LocaleProvider& locale;
    ThemeProvider& theme;
    UiPrefs& prefs;
    SectorService& sectors;
    AppServices& services;
};

}  // namespace tijorix::ui
