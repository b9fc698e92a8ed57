#!/usr/bin/env bash
# Gives a Wine prefix the fonts the game's window asks for:
#   wine-fonts.sh PREFIX > settings.reg
# Copies Wine's own fonts (Tahoma, which "MS Shell Dlg" stands for, MS Sans
# Serif, and Marlett, which draws the caption buttons) into the prefix's
# C:\windows\Fonts, where Debian's Wine does not look for them by itself, and
# prints the registry settings (REGEDIT4) that replace the Windows faces the
# table names by the metric twins Debian has: Verdana by DejaVu Sans, Times
# New Roman by Liberation Serif, Arial by Liberation Sans.
set -euo pipefail

prefix=$1
fonts=$prefix/drive_c/windows/Fonts
mkdir -p "$fonts"
if [[ -d /usr/share/wine/fonts ]]; then
    cp -f /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon "$fonts/" 2>/dev/null || true
fi

cat <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Verdana"="DejaVu Sans"
"Times New Roman"="Liberation Serif"
"Arial"="Liberation Sans"
REG
