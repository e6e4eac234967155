#pragma once

namespace tijorix {
class AppState;
class LocaleProvider;
class ThemeProvider;
class UiPrefs;
class SectorService;
}  // namespace tijorix

namespace tijorix::ui {

// The shared objects every screen is offered: the application state, the
// language and theme choices, the interface preferences and the sector
// catalogue. Owned by TijorixApp for the whole run; screens keep a reference
// and listen to the objects' changed() signals.
struct AppContext {
    AppState& state;
    LocaleProvider& locale;
    ThemeProvider& theme;
    UiPrefs& prefs;
    SectorService& sectors;
};

}  // namespace tijorix::ui
