#pragma once

#include "pages/common/text_controller.h"

#include "arvex/value.h"

#include <QSignalSpy>
#include <QString>

#include <vector>

namespace tavrel::testing {

// The keys of a stored map, in their stored order.
inline std::vector<QString> keysOf(const arvex::MapRef& map) {
    std::vector<QString> keys;
    for (const auto& [key, value] : *map) {
        keys.push_back(key.asString());
    }
    return keys;
}

// Puts `text`, in UTF-8, into a field as typing does.
inline void type(TextController* field, const char* text) {
    field->setText(QString::fromUtf8(text));
}

// The texts of the snack-bar messages that `spy` caught, in order.
inline std::vector<QString> textsOf(const QSignalSpy& spy) {
    std::vector<QString> texts;
    for (const QList<QVariant>& arguments : spy) {
        texts.push_back(arguments.value(0).toString());
    }
    return texts;
}

}  // namespace tavrel::testing
