// Finds where a picture appears, pixel for pixel, in a picture of the screen:
// prints the left and top of the first place, or fails. Rectangles of the
// part given with --ignore (x,y,w,h in the part) may differ, for what changes
// from run to run, such as drawn numbers.
// Usage: find_image SCREEN.png PART.png [--ignore X,Y,W,H]...
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QRect>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

namespace {

constexpr int kNotFound = 1;
constexpr int kUsage = 2;
// Pictures are compared as Format_RGB32: four bytes a pixel.
constexpr std::size_t kPixelBytes = 4;

// The pixels of one row of the part that must match: runs of columns.
struct Run {
    int from;
    int to;  // exclusive
};

std::vector<std::vector<Run>> MatchedRuns(const QImage& part, const QList<QRect>& ignored) {
    std::vector<std::vector<Run>> rows(static_cast<std::size_t>(part.height()));
    for (int y = 0; y < part.height(); ++y) {
        int from = -1;
        for (int x = 0; x <= part.width(); ++x) {
            bool matched = x < part.width();
            for (const QRect& rect : ignored) {
                matched = matched && !rect.contains(x, y);
            }
            if (matched && from < 0) {
                from = x;
            } else if (!matched && from >= 0) {
                rows[static_cast<std::size_t>(y)].push_back({from, x});
                from = -1;
            }
        }
    }
    return rows;
}

// The bytes of one line of a picture.
std::span<const uchar> Line(const QImage& image, int y) {
    return {image.constScanLine(y), static_cast<std::size_t>(image.bytesPerLine())};
}

bool MatchesAt(const QImage& screen, const QImage& part,
               const std::vector<std::vector<Run>>& rows, int left, int top) {
    const auto leftByte = static_cast<std::size_t>(left) * kPixelBytes;
    for (int y = 0; y < part.height(); ++y) {
        const std::span<const uchar> screenLine = Line(screen, top + y).subspan(leftByte);
        const std::span<const uchar> partLine = Line(part, y);
        for (const Run& run : rows[static_cast<std::size_t>(y)]) {
            const auto from = static_cast<std::size_t>(run.from) * kPixelBytes;
            const auto bytes = static_cast<std::size_t>(run.to - run.from) * kPixelBytes;
            if (std::memcmp(screenLine.subspan(from, bytes).data(),
                            partLine.subspan(from, bytes).data(), bytes) != 0) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Reading PNG files needs Qt's image plugins, no window system.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 3 || args.size() % 2 == 0) {
        std::fprintf(stderr, "usage: find_image SCREEN.png PART.png [--ignore X,Y,W,H]...\n");
        return kUsage;
    }
    const QImage screen = QImage(args[1]).convertToFormat(QImage::Format_RGB32);
    const QImage part = QImage(args[2]).convertToFormat(QImage::Format_RGB32);
    if (screen.isNull() || part.isNull()) {
        std::fprintf(stderr, "find_image: cannot read %s or %s\n", qPrintable(args[1]),
                     qPrintable(args[2]));
        return kUsage;
    }
    QList<QRect> ignored;
    for (qsizetype i = 3; i + 1 < args.size(); i += 2) {
        const QStringList numbers = args[i + 1].split(u',');
        if (args[i] != QLatin1String("--ignore") || numbers.size() != 4) {
            std::fprintf(stderr, "find_image: expected --ignore X,Y,W,H\n");
            return kUsage;
        }
        ignored.append(QRect(numbers[0].toInt(), numbers[1].toInt(), numbers[2].toInt(),
                             numbers[3].toInt()));
    }

    const auto rows = MatchedRuns(part, ignored);
    for (int top = 0; top + part.height() <= screen.height(); ++top) {
        for (int left = 0; left + part.width() <= screen.width(); ++left) {
            if (MatchesAt(screen, part, rows, left, top)) {
                std::printf("%d %d\n", left, top);
                return EXIT_SUCCESS;
            }
        }
    }
    return kNotFound;
}
