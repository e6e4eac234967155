/*
 * Turns one day's ledger sums and the customers' balances into a set of figures, words them as a
 * question, a context line and a fixed summary, and cleans the reply to the question. Only
 * figures() touches the database; the text builders work from the struct alone, so they agree on
 * the amounts. formatSummaryText() needs the same figures next to the raw reply, because a reply
 * with nothing in it is replaced by the fixed summary.
 */
#include "ai/daily_summary.h"

#include "db/period_figures_reader.h"
#include "foundation/money.h"
#include "parties/amount_owed.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QRegularExpression>

namespace tijorix {

namespace {

const QString kFence = QStringLiteral("```");

// The names of an object's members in the order they are written (QJsonObject
// keeps them sorted). `text` is a valid JSON object.
QStringList memberOrder(const QString& text) {
    // Scans the text once, tracking nesting depth and the last finished string. For
    // {"b":1,"a":{"c":2}} it gives b, a: the colon after c is met at depth 2 and is passed over.
    QStringList keys;
    int depth = 0;
    bool inString = false;
    QString current;
    bool escaped = false;
    QString lastString;
    bool lastWasString = false;
    for (const QChar c : text) {
        if (inString) {
            if (escaped) {
                current += c;
                escaped = false;
            } else if (c == QLatin1Char('\\')) {
                // The backslash stays in the collected key, so that the key can be decoded as JSON
                // later. The flag keeps an escaped quote from ending the string.
                current += c;
                escaped = true;
            } else if (c == QLatin1Char('"')) {
                inString = false;
                lastString = current;
                lastWasString = true;
            } else {
                current += c;
            }
            // Inside a string, braces and colons are plain text and must not reach the depth and
            // key checks below.
            continue;
        }
        if (c.isSpace()) continue;
        if (c == QLatin1Char('"')) {
            inString = true;
            current.clear();
            continue;
        }
        // Only a key is followed by a colon. After a string value comes a comma or a closing
        // bracket, which clears lastWasString at the end of the loop.
        if (c == QLatin1Char(':') && depth == 1 && lastWasString) {
            // The key's escapes are read by the JSON parser itself.
            const QJsonDocument k = QJsonDocument::fromJson(QByteArrayLiteral("[\"") + lastString.toUtf8() +
                                                            QByteArrayLiteral("\"]"));
            const QString key = k.isArray() ? k.array().at(0).toString() : lastString;
            // A repeated key is listed once, since the later lookup by name has one value to give
            // for it.
            if (!keys.contains(key)) keys << key;
        }
        if (c == QLatin1Char('{') || c == QLatin1Char('[')) ++depth;
        if (c == QLatin1Char('}') || c == QLatin1Char(']')) --depth;
        lastWasString = false;
    }
    return keys;
}

// A member's value as text: strings as they are, numbers in their shortest
// form, true/false/null, nested values as compact JSON.
QString valueText(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::String: return v.toString();
    case QJsonValue::Double: return QLocale::c().toString(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Undefined: break;
    }
    return {};
}

}  // namespace

DailyFigures DailySummary::figures(DbService& db, const std::optional<Business>& business,
                                   const QList<Customer>& customers, const QDate& day) {
    DailyFigures f;
    f.day = day;
    // A name of blanks only counts as missing; a real name is kept as stored, outer blanks
    // included.
    f.businessName = business && !business->name.trimmed().isEmpty() ? business->name : defaultShopName();
    // Without a business or a valid date the ledger amounts stay 0, but the customers' dues below
    // are still summed.
    if (business && day.isValid()) {
        const LedgerTotals t = PeriodFiguresReader(db).ledger(business->id, day, day.addDays(1));
        f.sales = t.sales;
        f.expenses = t.expenses;
        f.purchases = t.purchases;
        f.profit = money::roundPaise(t.profit());
    }
    double owed = 0;
    for (const Customer& c : customers) owed += parties::amountOwed(c.balance);
    // Rounded once after the sum, so that the rounding errors of single customers do not add up.
    f.udhaar = money::roundPaise(owed);
    return f;
}

QString DailySummary::question(const DailyFigures& f) {
    return QStringLiteral("Business: ") + f.businessName + QStringLiteral("\nTotal Sales: ") + money::inr(f.sales) +
           QStringLiteral("\nTotal Expenses: ") + money::inr(f.expenses) + QStringLiteral("\nNet Profit: ") +
           money::inr(f.profit) + QStringLiteral("\nPending Udhaar: ") + money::inr(f.udhaar) +
           QStringLiteral("\nGenerate a crisp, encouraging 3-line daily closing business summary in Hinglish with "
                          "emojis for the shop owner.");
}

QString DailySummary::storeContext(const DailyFigures& f) {
    // The C locale keeps the month name in English whatever the system language. An invalid date
    // leaves the brackets in the sentence empty.
    const QString day = f.day.isValid() ? QLocale::c().toString(f.day, QStringLiteral("dd MMM yyyy")) : QString();
    return f.businessName + QStringLiteral(", aaj (") + day + QStringLiteral(") ka hisaab — Total Sales: ") +
           money::inr(f.sales) + QStringLiteral(", Total Expenses: ") + money::inr(f.expenses) +
           QStringLiteral(", Net Profit: ") + money::inr(f.profit) + QStringLiteral(", Pending Udhaar: ") +
           money::inr(f.udhaar) + QStringLiteral(".");
}

QString DailySummary::fallbackText(const DailyFigures& f) {
    return QStringList{QStringLiteral("📊 *Aaj Ka Dukaan Summary* (") + f.businessName + QStringLiteral(")"),
                       QStringLiteral("💰 Kul Bikri: ") + money::inr(f.sales),
                       QStringLiteral("📉 Kul Kharch: ") + money::inr(f.expenses),
                       QStringLiteral("🎯 Net Munafa: ") + money::inr(f.profit),
                       QStringLiteral("🤝 Pending Udhaar: ") + money::inr(f.udhaar), QString(),
                       QStringLiteral("✅ Powered by Tijorix AI")}
        .join(QLatin1Char('\n'));
}

QString DailySummary::formatSummaryText(const QString& raw, const DailyFigures& f) {
    QString text = raw.trimmed();
    // Fences go before the brace test, because a fenced object starts with a backtick and would
    // not be recognised. A fenced block tagged json that holds {"a":"Hi"} is first cut to the
    // object and then to the line Hi.
    if (text.startsWith(kFence)) {
        static const QRegularExpression fenceWithTag(QStringLiteral("```[a-z]*"));
        text.remove(fenceWithTag);
        text.remove(kFence);
        text = text.trimmed();
    }
    if (text.startsWith(QLatin1Char('{')) && text.endsWith(QLatin1Char('}'))) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
        // Text that has the braces but does not parse as an object is left as it is and shown
        // whole.
        if (error.error == QJsonParseError::NoError && doc.isObject()) {
            const QJsonObject object = doc.object();
            QStringList lines;
            // One line per top-level member, values only: {"x":"Namaste","b":5} becomes Namaste,
            // then 5, although the parsed object would give b first.
            for (const QString& key : memberOrder(text)) lines << valueText(object.value(key));
            text = lines.join(QLatin1Char('\n'));
        }
    }
    // Also catches {} and an object whose values are all blank, which pass the steps above and
    // leave no visible text.
    if (text.trimmed().isEmpty()) return fallbackText(f);
    return text;
}

}  // namespace tijorix
