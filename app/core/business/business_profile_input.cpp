/*
 * Turns the raw form text into details that can be stored. check() has to come first and reports
 * one problem at a time; toDetails() is for input in which it found none. Both trim the text at
 * each use, so the fields keep exactly what was typed, and both take the state from
 * resolvedStateCode(), so the state that was checked is the state that is handed on.
 */
#include "business/business_profile_input.h"

#include "billing/invoice_math.h"

#include <QRegularExpression>

namespace tijorix {

namespace {

std::optional<QString> noneWhenEmpty(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

QString tooLong(const QString& what, int max) {
    return QStringLiteral("%1 %2 akshar tak hi ho sakta hai").arg(what).arg(max);
}

}  // namespace

// A character outside the 16-bit range takes two UTF-16 units but one UCS-4 value: a name of 60
// such emoji has a size() of 120 and still fits the limit of 100.
int BusinessProfileInput::visibleLength(const QString& text) {
    return static_cast<int>(text.toUcs4().size());
}

bool BusinessProfileInput::isPinCode(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^[1-9][0-9]{5}$"));
    return re.match(text).hasMatch();
}

bool BusinessProfileInput::isFssaiNo(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^[0-9]{14}$"));
    return re.match(text).hasMatch();
}

QString BusinessProfileInput::normalizedGstin(const QString& gstin) { return gstin.trimmed().toUpper(); }

// Stops at the first problem, in the order of the tests below. The GSTIN is only measured for
// length here: one that yields no state code still passes, provided the chosen state is known.
std::optional<BusinessProfileInput::Problem> BusinessProfileInput::check() const {
    const QString n = name.trimmed();
    if (n.isEmpty()) return Problem{Field::name, QStringLiteral("Dukaan ka naam likhein")};
    if (visibleLength(n) > kMaxName) return Problem{Field::name, tooLong(QStringLiteral("Naam"), kMaxName)};
    if (visibleLength(normalizedGstin(gstin)) > kMaxGstin)
        return Problem{Field::gstin, QStringLiteral("GSTIN 15 akshar ka hota hai")};
    if (visibleLength(phone.trimmed()) > kMaxPhone)
        return Problem{Field::phone, tooLong(QStringLiteral("Phone number"), kMaxPhone)};
    if (visibleLength(address.trimmed()) > kMaxAddress)
        return Problem{Field::address, tooLong(QStringLiteral("Pata (address)"), kMaxAddress)};
    if (visibleLength(upiId.trimmed()) > kMaxUpiId)
        return Problem{Field::upiId, tooLong(QStringLiteral("UPI ID"), kMaxUpiId)};
    if (visibleLength(city.trimmed()) > kMaxCity)
        return Problem{Field::city, tooLong(QStringLiteral("Shahar (city)"), kMaxCity)};
    // Blank is accepted because the number is optional; the pattern is tried only when something
    // is left after trimming.
    if (!pinCode.trimmed().isEmpty() && !isPinCode(pinCode.trimmed()))
        return Problem{Field::pinCode, QStringLiteral("PIN code 6 ankon ka hota hai")};
    if (!fssaiNo.trimmed().isEmpty() && !isFssaiNo(fssaiNo.trimmed()))
        return Problem{Field::fssaiNo, QStringLiteral("FSSAI number 14 ankon ka hota hai")};
    if (!resolvedStateCode())
        return Problem{Field::state, QStringLiteral("Apna rajya (State) chunein — GST bill isi se banega")};
    return std::nullopt;
}

bool BusinessProfileInput::stateFromGstin() const {
    return AppState::stateCodeFromGstin(normalizedGstin(gstin)).has_value();
}

std::optional<QString> BusinessProfileInput::resolvedStateCode() const {
    if (auto fromGstin = AppState::stateCodeFromGstin(normalizedGstin(gstin))) return fromGstin;
    const QString chosen = chosenStateCode.trimmed();
    if (invoicemath::isKnownStateCode(chosen)) return chosen;
    return std::nullopt;
}

AppState::BusinessDetails BusinessProfileInput::toDetails() const {
    AppState::BusinessDetails d;
    d.name = name.trimmed();
    d.gstin = noneWhenEmpty(normalizedGstin(gstin));
    d.phone = noneWhenEmpty(phone);
    d.address = noneWhenEmpty(address);
    d.upiId = noneWhenEmpty(upiId);
    d.city = noneWhenEmpty(city);
    d.pinCode = noneWhenEmpty(pinCode);
    d.fssaiNo = noneWhenEmpty(fssaiNo);
    d.sector = sector;
    // Holds a value whenever check() found nothing, because check() refuses a form without a
    // resolvable state.
    d.stateCode = resolvedStateCode();
    return d;
}

}  // namespace tijorix
