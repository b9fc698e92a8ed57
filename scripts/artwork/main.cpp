// Draws Quindor's artwork into the directory given on the command line, and
// the banner's lossless masters into the second directory, if one is given.
#include "artwork.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [MASTER_DIR]\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const QString masterDir = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    for (const QString& folder : {dir, masterDir}) {
        if (!folder.isEmpty() && !QDir().mkpath(folder)) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
            return 1;
        }
    }

    bool ok = true;
    ok = writeBanner(dir, masterDir) && ok;
    ok = writeFlagIcons(dir) && ok;
    ok = writeWindowsIcon(dir) && ok;
    ok = writeHandCursor(dir) && ok;
    if (!ok) {
        std::fprintf(stderr, "could not write all artwork to %s\n", argv[1]);
        return 1;
    }
    return 0;
}
