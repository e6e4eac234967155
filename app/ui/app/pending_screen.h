#pragma once

#include <QWidget>

namespace tijorix::ui {

// An honest stand-in for a screen that this version does not have yet.
class PendingScreen : public QWidget {
    Q_OBJECT
public:
    PendingScreen(const QString& title, const QString& message, QWidget* parent = nullptr);
};

}  // namespace tijorix::ui
