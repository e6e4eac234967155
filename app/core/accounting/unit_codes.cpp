/*
 * Finds the portal's quantity code for an item by settling services from the HSN first and looking
 * up every other unit in one fixed table, where several spellings share a code.
 */
#include "accounting/unit_codes.h"

#include <QHash>

namespace tijorix::unitcodes {

QString uqcFor(const QString& unit, const QString& hsn) {
    // The HSN wins over the unit: "pcs" with HSN "9983" gives "NA", not "PCS". An empty HSN, the
    // default, never matches, so then the unit alone decides.
    if (hsn.trimmed().startsWith(QLatin1String("99"))) return QStringLiteral("NA");
    // One table of the units shops write and the portal's codes.
    static const QHash<QString, QString> codes = {
        {QStringLiteral("kg"), QStringLiteral("KGS")},     {QStringLiteral("kgs"), QStringLiteral("KGS")},
        {QStringLiteral("kilo"), QStringLiteral("KGS")},   {QStringLiteral("g"), QStringLiteral("GMS")},
        {QStringLiteral("gm"), QStringLiteral("GMS")},     {QStringLiteral("gms"), QStringLiteral("GMS")},
        {QStringLiteral("gram"), QStringLiteral("GMS")},   {QStringLiteral("ltr"), QStringLiteral("LTR")},
        {QStringLiteral("l"), QStringLiteral("LTR")},      {QStringLiteral("litre"), QStringLiteral("LTR")},
        {QStringLiteral("liter"), QStringLiteral("LTR")},  {QStringLiteral("ml"), QStringLiteral("MLT")},
        {QStringLiteral("pc"), QStringLiteral("PCS")},     {QStringLiteral("pcs"), QStringLiteral("PCS")},
        {QStringLiteral("piece"), QStringLiteral("PCS")},  {QStringLiteral("nos"), QStringLiteral("NOS")},
        {QStringLiteral("no"), QStringLiteral("NOS")},     {QStringLiteral("pkt"), QStringLiteral("PAC")},
        {QStringLiteral("packet"), QStringLiteral("PAC")}, {QStringLiteral("pack"), QStringLiteral("PAC")},
        {QStringLiteral("bag"), QStringLiteral("BAG")},    {QStringLiteral("box"), QStringLiteral("BOX")},
        {QStringLiteral("carton"), QStringLiteral("CTN")}, {QStringLiteral("ctn"), QStringLiteral("CTN")},
        {QStringLiteral("dozen"), QStringLiteral("DOZ")},  {QStringLiteral("doz"), QStringLiteral("DOZ")},
        {QStringLiteral("mtr"), QStringLiteral("MTR")},    {QStringLiteral("m"), QStringLiteral("MTR")},
        {QStringLiteral("bottle"), QStringLiteral("BTL")}, {QStringLiteral("btl"), QStringLiteral("BTL")},
        {QStringLiteral("strip"), QStringLiteral("STR")},  {QStringLiteral("set"), QStringLiteral("SET")},
        {QStringLiteral("pair"), QStringLiteral("PRS")},   {QStringLiteral("roll"), QStringLiteral("ROL")},
        {QStringLiteral("tin"), QStringLiteral("TIN")},    {QStringLiteral("qtl"), QStringLiteral("QTL")},
        {QStringLiteral("quintal"), QStringLiteral("QTL")}, {QStringLiteral("ton"), QStringLiteral("TON")},
    };
    // Trimming and lower-casing let " KG " find "kg", so a new table key must be lower case
    // without outer spaces or it can never match. The whole text has to match: "kg." and an empty
    // unit both give "OTH". The table is built on the first call that gets past the service test
    // and is read-only afterwards, so later calls share it.
    return codes.value(unit.trimmed().toLower(), QStringLiteral("OTH"));
}

}  // namespace tijorix::unitcodes
