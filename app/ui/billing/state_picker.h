#pragma once

#include <QComboBox>
#include <optional>

namespace tijorix::ui {

// The GST state of the shop, chosen from the state table and shown as
// code " — " name ("27 — Maharashtra"). Starts on a "choose" entry that is
// not a state, so nothing is assumed for the owner.
class StatePicker : public QComboBox {
    Q_OBJECT
public:
    explicit StatePicker(QWidget* parent = nullptr);

    static QString placeholderText() { return QStringLiteral("Rajya chunein (State)"); }
    // "27 — Maharashtra"; the code itself when it is not in the table.
    static QString labelFor(const QString& code);

    // The chosen code, or "" while nothing is chosen.
    QString code() const;
    // Selects the code; an unknown or empty code selects the "choose" entry.
    void setCode(const QString& code);
};

}  // namespace tijorix::ui
