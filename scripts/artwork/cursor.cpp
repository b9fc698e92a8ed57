// 32 x 32 pointing-hand cursor, drawn pixel by pixel in black and white.
#include "artwork.h"

#include <QDir>
#include <QImage>

#include <array>
#include <cstdio>

namespace {

constexpr int Size = 32;
// The tip of the index finger; the window uses it as the hot spot.
constexpr int HotX = 12;
constexpr int HotY = 9;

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

}  // namespace

bool writeHandCursor(const QString& dir) {
    QImage image(Size, Size, QImage::Format_ARGB32);
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            QRgb c = qRgba(0, 0, 0, 0);
            if (Pixels[y][x] == 'X')
                c = qRgba(0, 0, 0, 255);
            else if (Pixels[y][x] == 'o')
                c = qRgba(255, 255, 255, 255);
            image.setPixel(x, y, c);
        }
    }

    // The hot spot must sit on the topmost outline pixel of the finger.
    bool tipOk = Pixels[HotY][HotX] == 'X';
    for (int y = 0; y < HotY; ++y) {
        for (int x = 0; x < Size; ++x) tipOk = tipOk && Pixels[y][x] == '.';
    }
    if (!tipOk) {
        std::fprintf(stderr, "hand-cursor.png: finger tip is not at (%d, %d)\n", HotX, HotY);
        return false;
    }

    std::printf("hand-cursor.png %dx%d, hot spot (%d, %d)\n", Size, Size, HotX, HotY);
    return image.save(QDir(dir).filePath(QStringLiteral("hand-cursor.png")), "PNG");
}
