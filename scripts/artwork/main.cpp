// Draws Quindor's artwork into the directory given on the command line.
#include "artwork.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    bool ok = true;
    ok = writeBanner(dir) && ok;
    ok = writeFlagIcons(dir) && ok;
    ok = writeWindowsIcon(dir) && ok;
    ok = writeHandCursor(dir) && ok;
    if (!ok) {
        std::fprintf(stderr, "could not write all artwork to %s\n", argv[1]);
        return 1;
    }
    return 0;
}
