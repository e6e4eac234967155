/*
 * Writes the shop's catalogue as an ONDC JSON file and reports where it went. The catalogue is
 * built in memory before the target path is settled, so a failure to build it leaves no file
 * behind.
 */
#include "credit_commands.h"

#include "ondc/ondc_service.h"
#include "platform/app_paths.h"
#include "platform/platform.h"
#include "platform/private_files.h"
#include "shop_reader.h"

#include "db/db_service.h"

#include <QDir>
#include <QFileInfo>

namespace tijorix::cli {

CommandResult exportOndc(AppServices& services, const QString& outFile) {
    ShopReader shop(services);
    if (!shop.business()) throw Failure(QStringLiteral("no shop is set up in this data folder"));
    const Business& b = *shop.business();
    const QByteArray json = OndcService::exportCatalogJson(b, shop.db().getItems(b.id));

    QString path = outFile;
    // An empty name means that --out was not given; the file then goes to the documents folder
    // under a fixed name, the same one on each run.
    if (path.isEmpty()) {
        const QString dir = Platform::paths().documentsDir();
        if (dir.isEmpty()) throw Failure(QStringLiteral("no documents folder is known: give --out FILE"));
        path = QDir(dir).filePath(QStringLiteral("ondc_catalog.json"));
    }
    try {
        // A temporary file beside the target, renamed into place.
        PrivateFiles::write(path, json);
    } catch (const FileWriteError& e) {
        throw Failure(QString::fromUtf8(e.what()));
    }
    OrderedJson o = OrderedJson::object();
    o.set("path", QFileInfo(path).absoluteFilePath());
    o.set("bytes", static_cast<double>(json.size()));
    OrderedJson missing = OrderedJson::array();
    // Missing profile fields are listed for the user but do not stop the export.
    for (const QString& f : OndcService::missingProfileFields(b)) missing.append(f);
    o.set("profile_fields_missing", std::move(missing));
    // Constant, because this command only writes a local file.
    o.set("sent", false);
    return o;
}

}  // namespace tijorix::cli
