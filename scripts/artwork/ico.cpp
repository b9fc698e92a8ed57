// quindor.ico: the flag icon in the container Windows uses for program icons.
#include "artwork.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QStringList>

#include <cstdio>
#include <vector>

namespace {

constexpr int IcoSizes[] = {16, 32, 48, 256};
// Entries this large are stored as PNG, which Windows reads since Vista; smaller ones are
// 32-bit bitmaps with alpha, which every reader of the format understands.
constexpr int PngFrom = 256;

constexpr quint16 IconType = 1;
constexpr int DirectorySize = 6;
constexpr int DirectoryEntrySize = 16;
constexpr quint32 BitmapHeaderSize = 40;
constexpr int TransparentBelowAlpha = 128;  // for readers that use only the 1-bit mask

void put16(QByteArray& out, quint16 v) {
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
}

void put32(QByteArray& out, quint32 v) {
    put16(out, quint16(v & 0xffff));
    put16(out, quint16(v >> 16));
}

// A bitmap info header, the colour rows bottom-up as BGRA, then the AND mask (a set bit is
// transparent) with rows padded to four bytes. The header's height counts both halves.
QByteArray bitmapEntry(const QImage& icon) {
    const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
    const int w = argb.width();
    const int h = argb.height();
    const int maskStride = (w + 31) / 32 * 4;

    QByteArray out;
    put32(out, BitmapHeaderSize);
    put32(out, quint32(w));
    put32(out, quint32(2 * h));
    put16(out, 1);   // planes
    put16(out, 32);  // bits per pixel
    put32(out, 0);   // uncompressed
    put32(out, quint32(w * h * 4 + maskStride * h));
    for (int i = 0; i < 4; ++i) put32(out, 0);  // resolution and palette: unused

    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const QRgb c = argb.pixel(x, y);
            out.append(char(qBlue(c)));
            out.append(char(qGreen(c)));
            out.append(char(qRed(c)));
            out.append(char(qAlpha(c)));
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < w; ++x) {
            if (qAlpha(argb.pixel(x, y)) < TransparentBelowAlpha)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(row);
    }
    return out;
}

QByteArray pngEntry(const QImage& icon) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    icon.save(&buffer, "PNG");
    return out;
}

// Qt's own reader must give back every entry, in order, with the pixels it was made from.
bool readsBack(const QString& path, const std::vector<QImage>& images) {
    QImageReader reader(path, "ico");
    if (reader.imageCount() != int(images.size())) {
        std::fprintf(stderr, "quindor.ico: reader sees %d images, not %zu\n", reader.imageCount(),
                     images.size());
        return false;
    }
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (!reader.jumpToImage(int(i))) return false;
        const QImage got = reader.read().convertToFormat(QImage::Format_ARGB32);
        if (got != images[i].convertToFormat(QImage::Format_ARGB32)) {
            std::fprintf(stderr, "quindor.ico: entry %zu (%d px) does not read back as written\n",
                         i, images[i].width());
            return false;
        }
    }
    return true;
}

}  // namespace

bool writeWindowsIcon(const QString& dir) {
    std::vector<QImage> images;
    std::vector<QByteArray> entries;
    QStringList contents;
    for (const int size : IcoSizes) {
        const bool png = size >= PngFrom;
        images.push_back(flagIcon(size));
        entries.push_back(png ? pngEntry(images.back()) : bitmapEntry(images.back()));
        contents.append(QStringLiteral("%1 px %2").arg(size).arg(png ? "PNG" : "bitmap"));
    }

    QByteArray file;
    put16(file, 0);
    put16(file, IconType);
    put16(file, quint16(entries.size()));
    quint32 offset = DirectorySize + DirectoryEntrySize * quint32(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int size = images[i].width();
        const char side = char(size >= 256 ? 0 : size);  // 0 stands for 256
        file.append(side);
        file.append(side);
        file.append('\0');  // no palette
        file.append('\0');
        put16(file, 1);   // planes
        put16(file, 32);  // bits per pixel
        put32(file, quint32(entries[i].size()));
        put32(file, offset);
        offset += quint32(entries[i].size());
    }
    for (const QByteArray& entry : entries) file.append(entry);

    const QString path = QDir(dir).filePath(QStringLiteral("quindor.ico"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size()) return false;
    out.close();
    if (!readsBack(path, images)) return false;
    std::printf("quindor.ico %lld bytes: %s; read back intact\n", qlonglong(file.size()),
                qPrintable(contents.join(QStringLiteral(", "))));
    return true;
}
