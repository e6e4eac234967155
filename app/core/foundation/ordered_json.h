#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace tijorix {

// A JSON value for writing documents whose member order matters (request
// bodies, exported files). Objects keep their members in insertion order,
// unlike QJsonObject, which sorts them. Strings are escaped on output, so any
// text - quotes, back-slashes, line feeds, control characters - ends up as data
// inside a string and can never change the structure of the document.
//
//   OrderedJson body = OrderedJson::object();
//   body.set("model", "llama").set("temperature", 0.1);
//   body.toJson();  // {"model":"llama","temperature":0.1}
class OrderedJson {
public:
    enum class Kind { null, boolean, number, string, array, object };

    OrderedJson() = default;  // null
    OrderedJson(std::nullptr_t) {}
    OrderedJson(bool b) : kind_(Kind::boolean), bool_(b) {}
    OrderedJson(int n) : kind_(Kind::number), isInteger_(true), int_(n) {}
    OrderedJson(qint64 n) : kind_(Kind::number), isInteger_(true), int_(n) {}
    // NaN and infinities have no JSON form; they are written as null.
    OrderedJson(double d) : kind_(Kind::number), double_(d) {}
    OrderedJson(const QString& s) : kind_(Kind::string), string_(s) {}
    OrderedJson(const char* utf8) : kind_(Kind::string), string_(QString::fromUtf8(utf8)) {}

    static OrderedJson object();
    static OrderedJson array();

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::null; }

    // Object member. A new key goes to the end; an existing key keeps its
    // place and gets the new value. Turns a null value into an object first.
    OrderedJson& set(const QString& key, OrderedJson value);
    OrderedJson& set(const char* utf8Key, OrderedJson value) { return set(QString::fromUtf8(utf8Key), std::move(value)); }
    // Array element at the end. Turns a null value into an array first.
    OrderedJson& append(OrderedJson value);

    // Number of members or elements (0 for scalars).
    int size() const;

    // UTF-8 text. indent < 0: compact, no blanks at all. indent >= 0: one
    // member or element per line, nested levels indented by that many blanks,
    // ": " between key and value.
    QByteArray toJson(int indent = -1) const;
    QString toString(int indent = -1) const { return QString::fromUtf8(toJson(indent)); }

    // The JSON string literal of a text, quotes included.
    static QByteArray quote(const QString& text);

private:
    void write(QByteArray& out, int indent, int depth) const;

    Kind kind_ = Kind::null;
    bool isInteger_ = false;
    bool bool_ = false;
    qint64 int_ = 0;
    double double_ = 0.0;
    QString string_;
    std::vector<OrderedJson> elements_;
    std::vector<std::pair<QString, OrderedJson>> members_;
};

}  // namespace tijorix
