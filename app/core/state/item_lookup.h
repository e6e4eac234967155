#pragma once

#include "records/item.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace tijorix {

// Look-ups in a list of items that cost the same whatever its length: by id,
// by the exact name, and by a piece of a name (through the positions of
// every three-character piece of every name). Answers are positions in the
// list as it was given, the first one when several items qualify, exactly as
// a scan from the top would find them.
class ItemLookup {
public:
    explicit ItemLookup(const QList<Item>& items);

    // -1 when no item has this id.
    int indexOfId(const QString& id) const;
    // The first item whose trimmed, lower-cased name is `key`.
    int exact(const QString& key) const;
    // The first item whose lower-cased name contains `key` or is contained in
    // it; an empty name matches nothing.
    int loose(const QString& key) const;
    // The first item whose lower-cased name contains `piece`.
    int containing(const QString& piece) const;

private:
    QStringList names_;              // lower-cased, index for index
    QHash<QString, int> ids_;
    QHash<QString, int> exact_;      // trimmed lower-cased name -> first index
    QHash<QString, int> whole_;      // lower-cased name -> first index
    // Three characters -> ascending indexes; built at the first search by a
    // piece of a name, so that a look-up by id after the list changed (a
    // stock step) does not pay for it.
    const QHash<quint64, QList<int>>& pieces() const;
    mutable QHash<quint64, QList<int>> pieces_;
    mutable bool piecesBuilt_ = false;
};

}  // namespace tijorix
