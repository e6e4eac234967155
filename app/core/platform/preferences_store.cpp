#include "platform/preferences_store.h"

#include "platform/private_files.h"

#include <QSettings>

namespace tijorix {

std::optional<bool> PreferencesStore::getBool(const QString& key) const {
    const auto v = value(key);
    if (!v || v->typeId() != QMetaType::Bool) return std::nullopt;
    return v->toBool();
}

std::optional<qint64> PreferencesStore::getInt(const QString& key) const {
    const auto v = value(key);
    if (!v) return std::nullopt;
    switch (v->typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v->toLongLong();
    default:
        return std::nullopt;
    }
}

std::optional<double> PreferencesStore::getDouble(const QString& key) const {
    const auto v = value(key);
    if (!v) return std::nullopt;
    switch (v->typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return v->toDouble();
    default:
        return std::nullopt;
    }
}

std::optional<QString> PreferencesStore::getString(const QString& key) const {
    const auto v = value(key);
    if (!v || v->typeId() != QMetaType::QString) return std::nullopt;
    return v->toString();
}

// ---- INI ---------------------------------------------------------------------

IniPreferencesStore::IniPreferencesStore(const QString& filePath)
    : settings_(std::make_unique<QSettings>(filePath, QSettings::IniFormat)) {
    // Keys and the PIN's hash are the owner's alone; a file made by an
    // earlier version with wider modes is tightened.
    PrivateFiles::restrictFile(filePath);
}

void IniPreferencesStore::checkWritten() {
    settings_->sync();
    const QString path = filePath();
    PrivateFiles::restrictFile(path);
    if (settings_->status() == QSettings::AccessError)
        throw FileWriteError(path, QStringLiteral("the preferences could not be saved (read-only file or folder, or "
                                                  "the disk is full)"));
    if (settings_->status() == QSettings::FormatError)
        throw FileWriteError(path, QStringLiteral("the preferences file is damaged"));
}

IniPreferencesStore::~IniPreferencesStore() { settings_->sync(); }

QString IniPreferencesStore::filePath() const { return settings_->fileName(); }

std::optional<QVariant> IniPreferencesStore::value(const QString& key) const {
    if (!settings_->contains(key)) return std::nullopt;
    const QString raw = settings_->value(key).toString();
    if (raw.size() < 2 || raw.at(1) != QLatin1Char(':')) return QVariant(raw);
    const QString body = raw.mid(2);
    switch (raw.at(0).unicode()) {
    case 'b':
        return QVariant(body == QLatin1String("true"));
    case 'i': {
        bool ok = false;
        const qint64 v = body.toLongLong(&ok);
        return ok ? std::optional<QVariant>(QVariant(v)) : std::nullopt;
    }
    case 'd': {
        bool ok = false;
        const double v = body.toDouble(&ok);
        return ok ? std::optional<QVariant>(QVariant(v)) : std::nullopt;
    }
    case 's':
        return QVariant(body);
    default:
        return QVariant(raw);
    }
}

void IniPreferencesStore::setValue(const QString& key, const QVariant& v) {
    QString tagged;
    switch (v.typeId()) {
    case QMetaType::Bool:
        tagged = v.toBool() ? QStringLiteral("b:true") : QStringLiteral("b:false");
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        tagged = QStringLiteral("i:") + QString::number(v.toLongLong());
        break;
    case QMetaType::Double:
        tagged = QStringLiteral("d:") + QString::number(v.toDouble(), 'g', 17);
        break;
    default:
        tagged = QStringLiteral("s:") + v.toString();
        break;
    }
    settings_->setValue(key, tagged);
    settings_->sync();
    PrivateFiles::restrictFile(settings_->fileName());
}

void IniPreferencesStore::remove(const QString& key) {
    settings_->remove(key);
    settings_->sync();
}

bool IniPreferencesStore::contains(const QString& key) const { return settings_->contains(key); }

QStringList IniPreferencesStore::keys() const {
    QStringList all = settings_->allKeys();
    all.sort();
    return all;
}

void IniPreferencesStore::sync() { settings_->sync(); }

// ---- memory ------------------------------------------------------------------

std::optional<QVariant> MemoryPreferencesStore::value(const QString& key) const {
    auto it = map_.find(key);
    if (it == map_.end()) return std::nullopt;
    return it.value();
}

}  // namespace tijorix
