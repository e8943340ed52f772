// paint_splash FILE: paints the splash screen's logo, rising bars and a trend line on a rounded
// tile in the app's seed colour, and saves it as a PNG to FILE.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>

#include <cstdio>

namespace {

// Twice the size at which the splash shows it, for screens that scale by 2.
constexpr int size = 520;
const QColor seed(0x0e, 0xa5, 0xe9);
const QColor light(0xe0, 0xf2, 0xfe);

// In logical units, on a tile of 260 x 260.
void paintLogo(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(2, 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(seed);
    painter.drawRoundedRect(QRectF(0, 0, 260, 260), 56, 56);

    // Three rising bars.
    painter.setBrush(light);
    constexpr double barWidth = 44;
    constexpr double bottom = 210;
    const double heights[] = {70, 115, 160};
    for (int index = 0; index < 3; ++index) {
        const double left = 48 + index * (barWidth + 20);
        painter.drawRoundedRect(QRectF(left, bottom - heights[index], barWidth, heights[index]), 10,
                                10);
    }

    // The trend over them, ending in a dot.
    QPainterPath trend(QPointF(42, 120));
    trend.cubicTo(QPointF(90, 100), QPointF(130, 90), QPointF(214, 34));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 12, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(trend);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(214, 34), 16, 16);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: paint_splash FILE\n");
        return 2;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintLogo(painter);
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "paint_splash: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
