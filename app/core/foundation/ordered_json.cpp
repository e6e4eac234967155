/*
 * Builds a JSON tree in memory and turns it into UTF-8 text. object(), array(), set() and append()
 * grow the tree; toJson() then starts write() at depth 0, which calls itself for nested values and
 * appends to one shared buffer. Keys and string values both go through appendQuoted, so the
 * escaping rules live in one place. kind_ decides which storage field is read, so the rest may
 * keep their defaults.
 */
#include "foundation/ordered_json.h"

#include <QLocale>
#include <cmath>

namespace tijorix {

OrderedJson OrderedJson::object() {
    OrderedJson v;
    v.kind_ = Kind::object;
    return v;
}

OrderedJson OrderedJson::array() {
    OrderedJson v;
    v.kind_ = Kind::array;
    return v;
}

OrderedJson& OrderedJson::set(const QString& key, OrderedJson value) {
    // Only null changes kind here. The value must otherwise be an object already, since write()
    // goes by kind_ and would pass over members held under another kind.
    if (kind_ == Kind::null) kind_ = Kind::object;
    Q_ASSERT(kind_ == Kind::object);
    for (auto& member : members_) {
        if (member.first == key) {
            member.second = std::move(value);
            return *this;
        }
    }
    members_.emplace_back(key, std::move(value));
    return *this;
}

OrderedJson& OrderedJson::append(OrderedJson value) {
    if (kind_ == Kind::null) kind_ = Kind::array;
    Q_ASSERT(kind_ == Kind::array);
    elements_.push_back(std::move(value));
    return *this;
}

int OrderedJson::size() const {
    if (kind_ == Kind::object) return static_cast<int>(members_.size());
    if (kind_ == Kind::array) return static_cast<int>(elements_.size());
    return 0;
}

namespace {

// Appends the JSON string literal of a text: runs of bytes that need no
// escape go in at once.
void appendQuoted(QByteArray& out, const QString& text) {
    static const char hex[] = "0123456789abcdef";
    // Most texts (ids, names of kinds, time stamps) are printable ASCII
    // with nothing to escape: copied as they are, with no UTF-8 copy first.
    const char16_t* const units = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    qsizetype plain = 0;
    // The scan stops at the first unit that needs an escape or lies outside printable ASCII, so
    // one such unit sends the whole text down the slower path.
    while (plain < n && units[plain] >= 0x20 && units[plain] < 0x7f && units[plain] != u'"' && units[plain] != u'\\')
        ++plain;
    if (plain == n) {
        const qsizetype at = out.size();
        // Two extra bytes for the quotes: a text of 3 units grows the buffer by 5.
        out.resize(at + n + 2);
        char* p = out.data() + at;
        *p++ = '"';
        for (qsizetype i = 0; i < n; ++i) *p++ = static_cast<char>(units[i]);
        *p = '"';
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    out.append('"');
    const char* run = utf8.constData();
    const char* const end = run + utf8.size();
    for (const char* p = run; p != end; ++p) {
        // Unsigned, because a plain char may be negative for UTF-8 bytes, which would fail the >=
        // 0x20 test and spoil the hex index below.
        const auto u = static_cast<unsigned char>(*p);
        // ASCII other than the ones below, or a byte of a UTF-8 sequence.
        if (u >= 0x20 && u != '"' && u != '\\' && u != 0x7f) continue;
        // Flushes the untouched bytes before this one; the next run starts just after it.
        out.append(run, p - run);
        run = p + 1;
        switch (u) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        default:
            out.append("\\u00");
            out.append(hex[u >> 4]);
            out.append(hex[u & 0xf]);
        }
    }
    out.append(run, end - run);
    out.append('"');
}

}  // namespace

QByteArray OrderedJson::quote(const QString& text) {
    QByteArray out;
    appendQuoted(out, text);
    return out;
}

void OrderedJson::write(QByteArray& out, int indent, int depth) const {
    const bool pretty = indent >= 0;
    auto newline = [&](int level) {
        if (!pretty) return;
        out.append('\n');
        // With indent 2, level 3 gives 6 blanks; indent 0 still breaks the line but adds none.
        out.append(qsizetype(level) * indent, ' ');
    };
    switch (kind_) {
    case Kind::null: out.append("null"); return;
    case Kind::boolean: out.append(bool_ ? "true" : "false"); return;
    case Kind::number:
        // Integers are written from int_, since a double would lose digits above 2^53.
        if (isInteger_) {
            out.append(QByteArray::number(int_));
        } else if (!std::isfinite(double_)) {
            out.append("null");
        } else {
            out.append(QByteArray::number(double_, 'g', QLocale::FloatingPointShortest));
        }
        return;
    case Kind::string: appendQuoted(out, string_); return;
    case Kind::array:
        out.append('[');
        for (size_t i = 0; i < elements_.size(); ++i) {
            if (i) out.append(',');
            newline(depth + 1);
            elements_[i].write(out, indent, depth + 1);
        }
        // An empty array stays "[]" even in the indented form.
        if (!elements_.empty()) newline(depth);
        out.append(']');
        return;
    case Kind::object:
        out.append('{');
        for (size_t i = 0; i < members_.size(); ++i) {
            if (i) out.append(',');
            newline(depth + 1);
            appendQuoted(out, members_[i].first);
            out.append(pretty ? ": " : ":");
            members_[i].second.write(out, indent, depth + 1);
        }
        if (!members_.empty()) newline(depth);
        out.append('}');
        return;
    }
}

QByteArray OrderedJson::toJson(int indent) const {
    QByteArray out;
    write(out, indent, 0);
    return out;
}

}  // namespace tijorix
