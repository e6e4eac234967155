/*
 * Indexes the lower-cased names and the ids of a list of items so that searches need not scan the
 * list. The constructor fills the id and whole-name tables at once, while the table of
 * three-character pieces waits for the first search that needs it. Where several items qualify,
 * the lowest index is the answer. Keys are compared as given, so callers must lower-case them
 * first, and the answers hold only for the list the object was built from.
 */
#include "state/item_lookup.h"

#include <algorithm>

namespace tijorix {

namespace {

// Packs three UTF-16 units into the low 48 bits, so two different pieces never share a key. The
// caller must make sure that at + 2 is still inside the string.
quint64 pieceAt(const QString& s, qsizetype at) {
    return (quint64(s.at(at).unicode()) << 32) | (quint64(s.at(at + 1).unicode()) << 16) | s.at(at + 2).unicode();
}

// Beyond this length a spoken name is checked against every item's name
// instead of through its pieces.
constexpr qsizetype kLongestIndexedKey = 64;

}  // namespace

ItemLookup::ItemLookup(const QList<Item>& items) {
    names_.reserve(items.size());
    ids_.reserve(items.size());
    for (int i = 0; i < items.size(); ++i) {
        const QString name = items.at(i).name.toLower();
        names_ << name;
        ids_.insert(items.at(i).id, i);  // ids are unique
        const QString trimmed = name.trimmed();
        // The first index is kept when names repeat. A blank name is stored here under the empty
        // key, whereas whole_ leaves empty names out.
        if (!exact_.contains(trimmed)) exact_.insert(trimmed, i);
        if (!name.isEmpty() && !whole_.contains(name)) whole_.insert(name, i);
    }
}

const QHash<quint64, QList<int>>& ItemLookup::pieces() const {
    if (!piecesBuilt_) {
        for (int i = 0; i < names_.size(); ++i) {
            const QString& name = names_.at(i);
            for (qsizetype at = 0; at + 3 <= name.size(); ++at) {
                QList<int>& where = pieces_[pieceAt(name, at)];
                // Names are visited in ascending order, so looking at the last index is enough to
                // keep duplicates out: "banana" holds "ana" twice but is listed once.
                if (where.isEmpty() || where.last() != i) where << i;
            }
        }
        piecesBuilt_ = true;
    }
    return pieces_;
}

int ItemLookup::indexOfId(const QString& id) const { return ids_.value(id, -1); }

int ItemLookup::exact(const QString& key) const { return exact_.value(key, -1); }

int ItemLookup::containing(const QString& piece) const {
    if (piece.isEmpty()) return -1;
    // One or two characters have no three-character piece to look up, so the names are scanned.
    if (piece.size() < 3) {
        for (int i = 0; i < names_.size(); ++i)
            if (names_.at(i).contains(piece)) return i;
        return -1;
    }
    // The names holding the rarest of the piece's three-character pieces,
    // checked in order.
    const QHash<quint64, QList<int>>& all = pieces();
    const QList<int>* fewest = nullptr;
    for (qsizetype at = 0; at + 3 <= piece.size(); ++at) {
        const auto found = all.constFind(pieceAt(piece, at));
        // A name containing the whole piece contains all its parts, so one unknown part rules out
        // every item.
        if (found == all.constEnd()) return -1;
        if (!fewest || found->size() < fewest->size()) fewest = &*found;
    }
    for (int i : *fewest)
        if (names_.at(i).contains(piece)) return i;
    return -1;
}

int ItemLookup::loose(const QString& key) const {
    if (key.trimmed().isEmpty()) return -1;
    int best = containing(key);
    // Names contained in the key: each of its pieces looked up whole.
    if (key.size() > kLongestIndexedKey) {
        // The scan stops at best, because a later index could not replace it.
        for (int i = 0; i < names_.size() && (best < 0 || i < best); ++i)
            if (!names_.at(i).isEmpty() && key.contains(names_.at(i))) return i;
        return best;
    }
    // A key of 64 characters has 2080 substrings (64 * 65 / 2), which is why longer keys take the
    // scan above.
    for (qsizetype from = 0; from < key.size(); ++from)
        for (qsizetype len = 1; from + len <= key.size(); ++len) {
            const auto found = whole_.constFind(key.mid(from, len));
            if (found != whole_.constEnd() && (best < 0 || *found < best)) best = *found;
        }
    return best;
}

}  // namespace tijorix
