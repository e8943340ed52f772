/*
 * Reads an item's place from the runner as four space-separated numbers and turns them into x, y,
 * width and height.
 */
#include "item_geometry.h"

#include <QStringList>

namespace tavrel::testing {

QRectF geometryOf(AppRunner& runner, const QString& name) {
    const QString found = runner.ask("geometry " + name, "geometry " + name + ' ');
    const QStringList values = found.split(QLatin1Char(' '));
    // Any other count gives an empty rectangle, including the single empty part of a null answer.
    if (values.size() != 4) {
        return {};
    }
    return {values[0].toDouble(), values[1].toDouble(), values[2].toDouble(), values[3].toDouble()};
}

}  // namespace tavrel::testing
