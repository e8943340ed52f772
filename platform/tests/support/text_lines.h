#pragma once

// The lines of a report or trace file that a program under test wrote; none when it wrote no
// file.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>
#include <vector>

namespace desktop::testing {

using Lines = std::vector<std::string>;

inline Lines linesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    Lines lines;
    for (const QByteArray& line : file.readAll().split('\n')) {
        lines.push_back(line.toStdString());
    }
    if (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

}  // namespace desktop::testing
