/*
 * Turns the layout table's fonts into web faces and CSS family lists, and gathers into one JSON
 * text what is needed to subset and fit those faces. FaceFor chooses the face, and both the family
 * list of a table font and FontsJson go through it, so the style and the font files agree.
 * FontsJson walks the controls twice: first to collect the characters of each face, then to write
 * the lines to be fitted. Nothing is kept between calls.
 */
#include "WebFonts.h"

#include <algorithm>
#include <set>
#include <vector>

#include "JsonWriter.h"
#include "PageMetrics.h"
#include "TextFormats.h"
#include "Texts.h"

namespace quindor::web::site {

namespace {

using layout::Control;
using layout::Kind;

constexpr std::string_view kDigits = "0123456789";

constexpr WebFace kSans{"Quindor Sans", 400, "sans"};
constexpr WebFace kSansBold{"Quindor Sans", 700, "sans-bold"};
constexpr WebFace kSerif{"Quindor Serif", 400, "serif"};
// Whatever FaceFor can return must be listed here: FontsJson finds a face's character set by its
// index in this array.
constexpr WebFace kFaces[] = {kSans, kSansBold, kSerif, kDialogFace};

void AddCharacters(std::set<char32_t>& characters, std::string_view text) {
    // The texts are ASCII but for what a font step must see as UTF-8: decode it.
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four. For C3 A9, 0xC3 & 0x1F gives 3, and (3 << 6) | 0x29 gives 0xE9.
        char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        // The size check ends a sequence cut off by the end of the text; i then passes the end and
        // the outer loop stops.
        for (int k = 1; k < length && i + k < text.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        // Line breaks separate lines and are not drawn, so they need no glyph.
        if (code != '\r' && code != '\n') {
            characters.insert(code);
        }
        i += static_cast<std::size_t>(length);
    }
}

// The reverse of AddCharacters: 0xE9 becomes C3 A9 again. The set is ordered, so the same
// characters give the same string whatever order the controls added them in.
std::string Utf8(const std::set<char32_t>& characters) {
    std::string text;
    for (const char32_t code : characters) {
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            text += static_cast<char>(0xE0 | (code >> 12));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (code >> 18));
            text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return text;
}

// The result has at least one line: an empty text gives one empty line, and a break at the very
// end adds an empty last line.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(kLineBreak, start);
        lines.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            return lines;
        }
        start = end + kLineBreak.size();
    }
}

std::string FontFile(const WebFace& face) {
    return std::string("fonts/").append(face.source) + ".woff2";
}

}  // namespace

// Weight is looked at for Verdana alone; a bold font of another face gets that face's single
// weight. Any name not tested here falls to the dialog face.
WebFace FaceFor(const layout::Font& font) {
    if (font.face == "Verdana") {
        return font.bold ? kSansBold : kSans;
    }
    if (font.face == "Times New Roman") {
        return kSerif;
    }
    return kDialogFace;
}

// Compares the family and not the whole face, so the regular and bold sans share one list.
std::string SystemFamilies(const WebFace& face) {
    if (face.family == kSans.family) {
        return "Verdana,\"DejaVu Sans\",sans-serif";
    }
    if (face.family == kSerif.family) {
        return "\"Times New Roman\",\"Liberation Serif\",serif";
    }
    return "Arial,\"Liberation Sans\",sans-serif";
}

std::string FontFamilies(const WebFace& face) {
    return std::string("\"").append(face.family).append("\",") + SystemFamilies(face);
}

std::string FontFamilies(const layout::Font& font) { return FontFamilies(FaceFor(font)); }

std::string FontsJson() {
    // Each web face gets the characters of every text drawn in it; the dialog
    // face, which also shows error reports, all of printable ASCII.
    std::vector<std::set<char32_t>> characters(std::size(kFaces));
    // A face missing from kFaces would give the index one past the last set, and at() then throws
    // instead of handing out a wrong set.
    const auto charactersOf = [&characters](const WebFace& face) -> std::set<char32_t>& {
        const auto found = std::find(std::begin(kFaces), std::end(kFaces), face);
        return characters.at(static_cast<std::size_t>(found - std::begin(kFaces)));
    };
    for (const Control& control : layout::kControls) {
        std::set<char32_t>& set = charactersOf(FaceFor(control.font));
        for (const std::string& text : layout::WidestTexts(control)) {
            AddCharacters(set, text);
        }
        // The widest texts need not contain all ten digits, so a number shown later could
        // otherwise lack a glyph.
        if (control.kind == Kind::Label || control.kind == Kind::AgeList) {
            AddCharacters(set, kDigits);
        }
    }
    std::set<char32_t>& dialog = charactersOf(kDialogFace);
    for (char32_t c = ' '; c <= '~'; ++c) {
        dialog.insert(c);
    }

    JsonWriter json;
    json.BeginObject();
    json.Key("faces").BeginArray();
    for (const WebFace& face : kFaces) {
        json.BeginObject();
        json.Key("family").String(face.family);
        json.Key("weight").Number(face.weight);
        json.Key("source").String(face.source);
        json.Key("file").String(FontFile(face));
        json.Key("text").String(Utf8(charactersOf(face)));
        json.End();
    }
    json.End();
    json.Key("desktopMedia").String(DesktopMedia());
    json.Key("smallestPixelSize").Number(PointsToPixels(layout::kSmallestPointSize));
    json.Key("fits").BeginArray();
    for (const Control& control : layout::kControls) {
        // These kinds get no entry to fit, but the first loop has already collected their
        // characters.
        if (control.kind == Kind::AgeList || control.kind == Kind::Frame) {
            continue;
        }
        json.BeginObject();
        json.Key("id").String(control.name);
        // The same key as in "faces", which ties the control to the font file it is measured with.
        json.Key("source").String(FaceFor(control.font).source);
        json.Key("pixelSize").Number(PointsToPixels(control.font.pointSize));
        json.Key("room").Number(TextRoom(control));
        json.Key("lines").BeginArray();
        for (const std::string& text : layout::WidestTexts(control)) {
            for (const std::string& line : Lines(text)) {
                json.String(line);
            }
        }
        json.End().End();
    }
    json.End();
    json.End();
    return json.Text();
}

}  // namespace quindor::web::site
