#pragma once

#include "app/app_context.h"
#include "sectors/sector_service.h"
#include "settings/locale_provider.h"
#include "settings/theme_provider.h"
#include "settings/ui_prefs.h"
#include "state/app_state.h"
#include "support/app_state_env.h"
#include "theme/app_theme.h"
#include "ui_test_util.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <functional>

namespace tijorix::ui::testing {

// The shared fixture of screen tests: a private data folder (TestEnv), a
// loaded AppState, the locale (English), theme and layout preferences, the
// AppContext screens take, and animations off so that every transition
// lands at once.
class ScreenTest : public tijorix::testing::AppStateTest {
protected:
    ScreenTest()
        : animationsBefore_(AppTheme::animationsEnabled()), ctx{state(), locale, theme, prefs, services().sectors(), services()} {
        AppTheme::setAnimationsEnabled(false);
        locale.setLanguage(QStringLiteral("en"));
    }
    ~ScreenTest() override { AppTheme::setAnimationsEnabled(animationsBefore_); }

    // A business named `name`, as after the setup screen.
    void ensureBusiness(const QString& name = QStringLiteral("Sharma Kirana"), const QString& upiId = {}) {
        AppState::BusinessDetails d;
        d.name = name;
        d.upiId = upiId;
        state().ensureBusiness(d);
    }

    // Shows a top-level widget at the given size and waits until it is exposed.
    static void show(QWidget& w, int width, int height = 600) {
        showAt(w, width, height);
        (void)QTest::qWaitForWindowExposed(&w);
    }

    // The first button (of type T) under root whose text is `text` (ignoring
    // the '&' of a mnemonic); nullptr when there is none.
    template <typename T = QAbstractButton>
    static T* button(QWidget* root, const QString& text) {
        for (T* b : root->findChildren<T*>())
            if (b->text().remove(QLatin1Char('&')) == text) return b;
        return nullptr;
    }

    // The first label under root whose text contains `text`.
    static QLabel* label(QWidget* root, const QString& text) {
        for (QLabel* l : root->findChildren<QLabel*>())
            if (l->text().contains(text)) return l;
        return nullptr;
    }

    // Clicks a button as the user does (mouse press and release at its centre).
    static void click(QAbstractButton* b) {
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Processes events until `condition` holds (or five seconds pass).
    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000) {
        return QTest::qWaitFor(condition, timeoutMs);
    }

private:
    bool animationsBefore_;

protected:
    LocaleProvider locale;
    ThemeProvider theme;
    UiPrefs prefs;
    AppContext ctx;
};

}  // namespace tijorix::ui::testing
