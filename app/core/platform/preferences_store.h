#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

class QSettings;

namespace tijorix {

// Key-value store for flags, numbers and texts under the fixed keys of the app
// ("is_dark_mode", "active_business_id", ...). Getters return no value when the
// key is absent or holds a value of another kind.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    virtual std::optional<QVariant> value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    virtual void remove(const QString& key) = 0;
    virtual bool contains(const QString& key) const = 0;
    // Every key that holds a value, sorted.
    virtual QStringList keys() const = 0;
    // Writes pending changes to disk (the Qt store also does this on its own).
    virtual void sync() {}
    // Writes pending changes and throws FileWriteError when any write of this
    // store did not reach its file (a read-only file or folder, a full disk),
    // so that nothing is reported as saved that was not.
    virtual void checkWritten() {}

    std::optional<bool> getBool(const QString& key) const;
    std::optional<qint64> getInt(const QString& key) const;
    std::optional<double> getDouble(const QString& key) const;
    std::optional<QString> getString(const QString& key) const;

    bool boolOr(const QString& key, bool fallback) const { return getBool(key).value_or(fallback); }
    QString stringOr(const QString& key, const QString& fallback) const {
        return getString(key).value_or(fallback);
    }

    void setBool(const QString& key, bool v) { setValue(key, v); }
    void setInt(const QString& key, qint64 v) { setValue(key, v); }
    void setDouble(const QString& key, double v) { setValue(key, v); }
    void setString(const QString& key, const QString& v) { setValue(key, v); }
};

// QSettings INI file. Values keep their kind across restarts: each is stored
// with a one-letter type tag ("b:true", "i:42", "d:2.5", "s:text").
class IniPreferencesStore final : public PreferencesStore {
public:
    explicit IniPreferencesStore(const QString& filePath);
    ~IniPreferencesStore() override;

    std::optional<QVariant> value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;
    bool contains(const QString& key) const override;
    QStringList keys() const override;
    void sync() override;
    void checkWritten() override;

    QString filePath() const;

private:
    std::unique_ptr<QSettings> settings_;
};

// In-memory store (tests, and a fallback when nothing is registered).
class MemoryPreferencesStore final : public PreferencesStore {
public:
    std::optional<QVariant> value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override { map_.insert(key, value); }
    void remove(const QString& key) override { map_.remove(key); }
    bool contains(const QString& key) const override { return map_.contains(key); }
    QStringList keys() const override { return map_.keys(); }
    const QVariantMap& all() const { return map_; }

private:
    QVariantMap map_;
};

}  // namespace tijorix
