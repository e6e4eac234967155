#pragma once

#include <QString>

namespace tijorix {

// Where the app keeps its files. With a data folder set (TIJORIX_DATA_DIR or
// --data-dir) everything lives under it: the database and exported documents
// in the folder itself, temporary files in "tmp", preferences in
// "preferences.ini".
class AppPaths {
public:
    virtual ~AppPaths() = default;
    virtual QString documentsDir() const = 0;
    virtual QString tempDir() const = 0;
    virtual QString preferencesFile() const = 0;
};

class StandardAppPaths final : public AppPaths {
public:
    // An empty dataDir uses the platform's standard folders.
    explicit StandardAppPaths(QString dataDir = {});
    QString documentsDir() const override;
    QString tempDir() const override;
    QString preferencesFile() const override;
    const QString& dataDir() const { return dataDir_; }

private:
    QString dataDir_;
};

}  // namespace tijorix
