#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>

namespace tijorix {

// A list of texts written in the source as UTF-8 literals, for tables of
// words and names: fromUtf8List({"Ramesh", "Suresh"}). Any container of
// QString with push_back will do (QStringList by default).
template <typename Container = QStringList>
Container fromUtf8List(std::initializer_list<const char*> items) {
    Container out;
    for (const char* s : items) out.push_back(QString::fromUtf8(s));
    return out;
}

}  // namespace tijorix
