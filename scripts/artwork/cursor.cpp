// Pointing-hand cursor in black and white: 32 x 32 drawn pixel by pixel, and 64 x 64 for
// screens with two device pixels per logical pixel, drawn from shapes.
#include "artwork.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QtMath>

#include <array>
#include <cstdio>
#include <vector>

namespace {

constexpr int Size = 32;
// The tip of the index finger; the window uses it as the hot spot.
constexpr int HotX = 12;
constexpr int HotY = 9;
constexpr int HiDpiScale = 2;  // device pixels per logical pixel of the large cursor

const QRgb Outline = qRgba(0, 0, 0, 255);
const QRgb Fill = qRgba(255, 255, 255, 255);
const QRgb Clear = qRgba(0, 0, 0, 0);

// 'X' black outline, 'o' white fill, '.' transparent.
constexpr std::array<const char*, Size> Pixels = {
    "................................",  //  0
    "................................",  //  1
    "................................",  //  2
    "................................",  //  3
    "................................",  //  4
    "................................",  //  5
    "................................",  //  6
    "................................",  //  7
    "................................",  //  8
    "...........XXX..................",  //  9
    "..........XoooX.................",  // 10
    "..........XoooX.................",  // 11
    "..........XoooX.................",  // 12
    "..........XoooX.................",  // 13
    "..........XoooX.................",  // 14
    "..........XoooX.................",  // 15
    "..........XoooXXXX..............",  // 16
    "..........XoooXoooXXXX..........",  // 17
    "..........XoooXoooXoooXXX.......",  // 18
    "..........XoooXoooXoooXooX......",  // 19
    "....XXX...XoooXoooXoooXooX......",  // 20
    "...XoooX..XooooooooooooooX......",  // 21
    "...XooooX.XooooooooooooooX......",  // 22
    "....XooooXXooooooooooooooX......",  // 23
    ".....XoooooooooooooooooooX......",  // 24
    "......XooooooooooooooooooX......",  // 25
    ".......XooooooooooooooooX.......",  // 26
    "........XoooooooooooooooX.......",  // 27
    ".........XoooooooooooooX........",  // 28
    ".........XoooooooooooooX........",  // 29
    ".........XoooooooooooooX........",  // 30
    ".........XXXXXXXXXXXXXXX........",  // 31
};

QImage smallCursor() {
    QImage image(Size, Size, QImage::Format_ARGB32);
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            QRgb c = Clear;
            if (Pixels[y][x] == 'X')
                c = Outline;
            else if (Pixels[y][x] == 'o')
                c = Fill;
            image.setPixel(x, y, c);
        }
    }
    return image;
}

// The same hand as the pixel art, as overlapping parts in its pixel-edge coordinates
// (pixel x covers x .. x + 1). Fingers overlap by one rim width, which leaves a line
// between them; everything else merges.
std::vector<QPainterPath> handParts() {
    std::vector<QPainterPath> parts;
    const auto finger = [&parts](double left, double right, double top, double bottom) {
        const double round = (right - left) / 2;
        QPainterPath path;
        path.addRoundedRect(QRectF(left, top, right - left, bottom - top), round, round);
        parts.push_back(path);
    };
    finger(10, 15, HotY, 24);  // index: its tip row is the hot spot's row
    finger(14, 19, 16, 24);
    finger(18, 23, 17, 24);
    finger(22, 26, 18, 26);

    // Thumb: a rounded bar along the diagonal x - y = -16.5, tip touching y = 20.
    constexpr double ThumbHalfWidth = 3.0 / M_SQRT2;
    QPainterPath axis;
    axis.moveTo(20 + ThumbHalfWidth - 16.5, 20 + ThumbHalfWidth);
    axis.lineTo(12, 28.5);
    QPainterPathStroker bar;
    bar.setWidth(2 * ThumbHalfWidth);
    bar.setCapStyle(Qt::RoundCap);
    parts.push_back(bar.createStroke(axis));

    // Palm down to the bottom edge, narrowing towards the wrist on the right.
    QPainterPath palm;
    palm.moveTo(10, 20);
    palm.lineTo(26, 20);
    palm.lineTo(26, 26);
    palm.lineTo(24, 28);
    palm.lineTo(24, Size);
    palm.lineTo(9, Size);
    palm.lineTo(9, 28.5);
    palm.lineTo(10, 23.5);
    palm.closeSubpath();
    parts.push_back(palm);
    return parts;
}

// No smoothing: a cursor may hold only outline, fill and clear pixels.
QImage largeCursor() {
    constexpr double Rim = 1.0;  // outline width in 1x pixels
    QImage image(Size * HiDpiScale, Size * HiDpiScale, QImage::Format_ARGB32);
    image.fill(Clear);
    QPainter p(&image);
    p.scale(HiDpiScale, HiDpiScale);
    const auto parts = handParts();
    for (const QPainterPath& part : parts) p.fillPath(part, QColor::fromRgba(Outline));
    QPainterPathStroker edge;
    edge.setWidth(2 * Rim);
    for (const QPainterPath& part : parts)
        p.fillPath(part.subtracted(edge.createStroke(part)), QColor::fromRgba(Fill));
    return image;
}

// The hot spot must be the topmost opaque pixel row, on the outline, with fill
// right under the outline: the tip of the finger, not a stray pixel.
bool checkCursor(const QImage& image, QPoint hot, int outlineWidth, const char* name) {
    bool ok = image.pixel(hot) == Outline && image.pixel(hot + QPoint(0, outlineWidth)) == Fill;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (c != Outline && c != Fill && c != Clear) {
                std::fprintf(stderr, "%s: pixel (%d, %d) is neither outline, fill nor clear\n",
                             name, x, y);
                return false;
            }
            if (y < hot.y() && c != Clear) ok = false;
        }
    }
    if (!ok) {
        std::fprintf(stderr, "%s: finger tip is not at (%d, %d)\n", name, hot.x(), hot.y());
        return false;
    }
    std::printf("%s %dx%d, hot spot (%d, %d)\n", name, image.width(), image.height(), hot.x(),
                hot.y());
    return true;
}

}  // namespace

bool writeHandCursor(const QString& dir) {
    const QImage small = smallCursor();
    const QImage large = largeCursor();
    const QPoint hot(HotX, HotY);
    if (!checkCursor(small, hot, 1, "hand-cursor.png") ||
        !checkCursor(large, hot * HiDpiScale, HiDpiScale, "hand-cursor@2x.png"))
        return false;
    const QDir out(dir);
    return small.save(out.filePath(QStringLiteral("hand-cursor.png")), "PNG") &&
           large.save(out.filePath(QStringLiteral("hand-cursor@2x.png")), "PNG");
}
