#pragma once

#include "state/shop_snapshot.h"

#include <QDate>
#include <QObject>
#include <QString>

namespace tijorix {

// Reads a business and its lists (ShopData::read) on a worker thread with a
// DbService of its own on the same file, so that a large shop never holds up
// the thread that shows the window. The result comes back by signal on the
// thread that called start(); a failed read arrives as a snapshot with its
// error set. Destroying the loader first drops the result.
class ShopLoader : public QObject {
    Q_OBJECT
public:
    explicit ShopLoader(QObject* parent = nullptr);

    // Starts one read; `loaded` follows once. Ignored while a read runs.
    void start(const QString& dbPath, const QString& businessId, const QDate& today);
    bool running() const { return running_; }

Q_SIGNALS:
    void loaded(tijorix::ShopSnapshot snapshot);

private:
    bool running_ = false;
};

}  // namespace tijorix
