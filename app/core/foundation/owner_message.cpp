/*
 * Turns a caught exception into the text shown to the owner. An OwnerError passes its own message
 * through and is not logged. Other exceptions are logged with their what() text first, then
 * reduced to a reason from reasonFor if they are a DbError, or to a general sentence if not.
 */
#include "foundation/owner_message.h"

#include "db/db_error.h"
#include "foundation/log.h"

namespace tijorix {

namespace {

// SQLite's messages for the failures an owner can do something about.
QString reasonFor(const DbError& e) {
    // Fragments are matched in lower case and the first hit wins, so the order of the tests
    // counts: a message with both "full" and "locked" reads as a full disk.
    const QString m = e.sqliteMessage().toLower();
    if (e.isDiskFull() || m.contains(QStringLiteral("full")))
        return QStringLiteral("disk bhar gaya hai — jagah khaali karke dobara koshish karein.");
    if (m.contains(QStringLiteral("readonly")) || m.contains(QStringLiteral("read-only")) ||
        m.contains(QStringLiteral("read only")))
        return QStringLiteral("data file sirf padhne ke liye khuli hai — folder ki permission dekhein.");
    if (m.contains(QStringLiteral("locked")) || m.contains(QStringLiteral("busy")))
        return QStringLiteral("data file abhi doosra program use kar raha hai — thodi der baad dobara koshish karein.");
    if (m.contains(QStringLiteral("newer version")))
        return QStringLiteral("yeh data file Tijorix ke naye version ki hai — app update karein.");
    if (m.contains(QStringLiteral("malformed")) || m.contains(QStringLiteral("not a database")) ||
        m.contains(QStringLiteral("corrupt")))
        return QStringLiteral("data file kharab lag rahi hai — backup se wapas laayein.");
    if (m.contains(QStringLiteral("unique constraint")))
        return QStringLiteral("yeh record pehle se maujood hai.");
    return QStringLiteral("data file mein likhne mein dikkat hui — dobara koshish karein.");
}

}  // namespace

QString ownerMessage(const QString& whatFailed, const std::exception& error) {
    // Tested before the log call, so that ordinary refusals stay out of the debug log.
    if (const auto* owner = dynamic_cast<const OwnerError*>(&error))
        return whatFailed + QStringLiteral(": ") + owner->message();
    debugLog(whatFailed + QStringLiteral(" error: ") + QString::fromUtf8(error.what()));
    if (const auto* db = dynamic_cast<const DbError*>(&error))
        return whatFailed + QStringLiteral(": ") + reasonFor(*db);
    return whatFailed + QStringLiteral(": kuch galat ho gaya — dobara koshish karein.");
}

}  // namespace tijorix
