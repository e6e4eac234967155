/*
 * Fills a combo box with the GST states, each entry carrying its code as item data, behind a first
 * entry with an empty code.
 */
#include "billing/state_picker.h"

#include "billing/invoice_math.h"

namespace tijorix::ui {

StatePicker::StatePicker(QWidget* parent) : QComboBox(parent) {
    addItem(placeholderText(), QString());
    for (const invoicemath::StateCode& s : invoicemath::stateCodes())
        addItem(s.code + QStringLiteral(" — ") + s.name, s.code);
    setMaxVisibleItems(12);
}

QString StatePicker::labelFor(const QString& code) {
    for (const invoicemath::StateCode& s : invoicemath::stateCodes())
        if (s.code == code) return s.code + QStringLiteral(" — ") + s.name;
    return code;
}

QString StatePicker::code() const { return currentData().toString(); }

void StatePicker::setCode(const QString& code) {
    // A miss in findData() is -1 too, so empty and unknown codes both end at index 0.
    const int i = code.isEmpty() ? -1 : findData(code);
    setCurrentIndex(i < 0 ? 0 : i);
}

}  // namespace tijorix::ui
