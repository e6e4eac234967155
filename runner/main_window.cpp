/*
 * Sets the window's title, icon and place and puts the application's widget in its centre. On
 * Windows the title bar theme is applied at each show event and again when a theme change message
 * arrives.
 */
#include "main_window.h"

#include "app/tijorix_app.h"

#include <QIcon>

#ifdef Q_OS_WIN
#include "platform/windows/win32_desktop.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace tijorix {

MainWindow::MainWindow(AppServices& services, QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Tijorix"));
    setWindowIcon(QIcon(QStringLiteral(":/tijorix/ui/logo.svg")));
    setGeometry(10, 10, 1280, 720);
    app_ = new ui::TijorixApp(services, this);
    setCentralWidget(app_);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
#ifdef Q_OS_WIN
    win32::applyTitleBarTheme(reinterpret_cast<void*>(winId()));
#endif
}

bool MainWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
#ifdef Q_OS_WIN
    if (eventType == "windows_generic_MSG") {
        const MSG* msg = static_cast<const MSG*>(message);
        if (win32::isThemeChangeMessage(msg->message, msg->wParam, msg->lParam))
            win32::applyTitleBarTheme(reinterpret_cast<void*>(winId()));
    }
#endif
    // Theme change messages go on to Qt as well, so its own handling of them is not cut short.
    return QMainWindow::nativeEvent(eventType, message, result);
}

}  // namespace tijorix
