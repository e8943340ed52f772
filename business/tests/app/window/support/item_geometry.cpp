#include "item_geometry.h"

#include <QStringList>

namespace tavrel::testing {

QRectF geometryOf(AppRunner& runner, const QString& name) {
    const QString prefix = "geometry " + name + ' ';
    const qsizetype before = runner.report().size();
    runner.send("geometry " + name);
    QString found;
    runner.waitForReport([&](const QStringList& lines) {
        for (qsizetype index = before; index < lines.size(); ++index) {
            if (lines.at(index).startsWith(prefix)) {
                found = lines.at(index).mid(prefix.size());
                return true;
            }
        }
        return false;
    });
    const QStringList values = found.split(QLatin1Char(' '));
    if (values.size() != 4) {
        return {};
    }
    return {values[0].toDouble(), values[1].toDouble(), values[2].toDouble(), values[3].toDouble()};
}

}  // namespace tavrel::testing
