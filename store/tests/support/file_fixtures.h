#pragma once

// Whole-file helpers for tests: they read and write a file at once, outside the engine.

#include "support/bytes.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace arvex::testing {

inline Bytes readFileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("test cannot read " + path.toStdString());
    }
    const QByteArray content = file.readAll();
    return Bytes(content.begin(), content.end());
}

inline void writeFileBytes(const QString& path, std::span<const std::uint8_t> bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        throw std::runtime_error("test cannot write " + path.toStdString());
    }
}

inline Bytes textBytes(const char* text) {
    const std::string_view view(text);
    return Bytes(view.begin(), view.end());
}

// How many descriptors of this process show `target` as what they are open on.
inline int descriptorsShowing(const QString& target) {
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    int count = 0;
    for (const QString& descriptor :
         descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFile::symLinkTarget(descriptors.filePath(descriptor)) == target) {
            ++count;
        }
    }
    return count;
}

// How many descriptors of this process are open on the file at `path`.
inline int openDescriptorsOn(const QString& path) {
    return descriptorsShowing(QFileInfo(path).canonicalFilePath());
}

// How many descriptors of this process are open on a file that was at `path`, an existing
// file's path, before another file took its name.
inline int openDescriptorsOnReplaced(const QString& path) {
    return descriptorsShowing(QFileInfo(path).canonicalFilePath() + QStringLiteral(" (deleted)"));
}

}  // namespace arvex::testing
