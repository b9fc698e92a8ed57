/*
 * Builds JSON text in one string as the calls arrive, with a stack of the open containers that
 * settles commas, line breaks and which calls are allowed. Each value passes through BeforeValue,
 * which parts it from the one before it in an array, or uses up the key that Key has written in an
 * object. End pops the stack, and Text gives the result only once the stack is empty. Keys and
 * strings go through JsonString, which checks their UTF-8 as it escapes them.
 */
#include "JsonWriter.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "TextFormats.h"

namespace quindor::web::site {

namespace {

// The outer value and the containers in it give each member a line; deeper
// ones keep their members on their own line.
constexpr std::size_t kLineDepth = 2;

// The length of the UTF-8 sequence at `at`, or 0 where none begins: a stray
// continuation byte, a sequence cut short, an overlong form, a surrogate or
// a code point past U+10FFFF.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    // Unchecked, so `at` must lie inside the text. Bytes are compared unsigned, as a plain char
    // may be negative from 0x80 on.
    const auto byte = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        return 1;
    }
    // The least and most second byte each lead allows; the rest are 80-BF.
    std::size_t length = 0;
    unsigned char least = 0x80;
    unsigned char most = 0xBF;
    // C0 and C1 are left out: they could only begin overlong forms of code points below 0x80.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0 a second byte below A0 would be overlong; after ED one above 9F would be a
        // surrogate, from U+D800 on.
        least = lead == 0xE0 ? 0xA0 : 0x80;
        most = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After F0 a second byte below 90 would be overlong; after F4 one above 8F would pass
        // U+10FFFF.
        least = lead == 0xF0 ? 0x90 : 0x80;
        most = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size is tested first, so that a sequence cut short by the text's end is refused before
    // its missing bytes are read.
    if (at + length > text.size() || byte(at + 1) < least || byte(at + 1) > most) {
        return 0;
    }
    for (std::size_t i = at + 2; i < at + length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

}  // namespace

std::string JsonString(std::string_view text) {
    std::string json = "\"";
    // Steps by whole sequences, so a character such as C3 A9 is copied in one piece and its second
    // byte is never taken for a lead.
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = SequenceLength(text, i);
        if (length == 0) {
            throw std::invalid_argument("a JSON string is no UTF-8 at byte " + std::to_string(i) +
                                        ": " + std::string(text));
        }
        const char c = text[i];
        switch (c) {
            case '"':
                json += "\\\"";
                break;
            case '\\':
                json += "\\\\";
                break;
            case '\n':
                json += "\\n";
                break;
            case '\r':
                json += "\\r";
                break;
            case '\t':
                json += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    json += escaped;
                } else {
                    json.append(text.substr(i, length));
                }
        }
        i += length;
    }
    return json + "\"";
}

// In {"a": {"b": [1, 2]}} the two objects are at depths 1 and 2 and break lines; the array is at
// depth 3 and does not.
bool JsonWriter::BreaksLines() const { return open_.size() <= kLineDepth; }

std::string JsonWriter::LineAt(std::size_t depth) const {
    return std::string("\n").append(2 * depth, ' ');
}

// Needs an open container. The comma takes no space where a line break follows it.
void JsonWriter::Separate() {
    Open& container = open_.back();
    if (!container.empty) {
        json_ += BreaksLines() ? "," : ", ";
    }
    if (BreaksLines()) {
        json_ += LineAt(open_.size());
    }
    container.empty = false;
}

// Must run before any of the value's text is written. The outermost value is allowed once; in an
// object Key has already parted the member, so only the flag is cleared; in an array the parting
// happens here.
void JsonWriter::BeforeValue() {
    if (open_.empty()) {
        if (!json_.empty()) {
            throw std::logic_error("a JSON text holds one value");
        }
    } else if (open_.back().close == '}') {
        if (!keyed_) {
            throw std::logic_error("a JSON object's member needs a key");
        }
        keyed_ = false;
    } else {
        Separate();
    }
}

void JsonWriter::Begin(char open, char close) {
    // Before the push, as the new container is itself a member of the one around it and is parted
    // by that one's rules.
    BeforeValue();
    json_ += open;
    open_.push_back({close});
}

JsonWriter& JsonWriter::BeginObject() {
    Begin('{', '}');
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    Begin('[', ']');
    return *this;
}

JsonWriter& JsonWriter::End() {
    if (open_.empty() || keyed_) {
        throw std::logic_error("a JSON container ends that is not open, or before a value");
    }
    // Read before the pop, while this container still counts towards the depth. An empty one
    // closes at once, as {} or []; otherwise the closing bracket gets a line at the indent of the
    // container around it.
    const bool onLines = !open_.back().empty && BreaksLines();
    const char close = open_.back().close;
    open_.pop_back();
    if (onLines) {
        json_ += LineAt(open_.size());
    }
    json_ += close;
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
    if (open_.empty() || open_.back().close != '}' || keyed_) {
        throw std::logic_error("a JSON key outside an object, or twice: " + std::string(name));
    }
    Separate();
    json_ += JsonString(name) + ": ";
    // One flag is enough for all depths: BeforeValue clears it before a nested container opens.
    keyed_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
    BeforeValue();
    json_ += JsonString(text);
    return *this;
}

JsonWriter& JsonWriter::Number(double value) {
    // Checked before BeforeValue, so a refused number leaves no stray comma and the key still
    // waiting for its value.
    if (!std::isfinite(value)) {
        throw std::invalid_argument("JSON has no number " + site::Number(value));
    }
    BeforeValue();
    // Qualified, as the member function of the same name hides the free one.
    json_ += site::Number(value);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    json_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    json_ += "null";
    return *this;
}

std::string JsonWriter::Text() const {
    if (json_.empty() || !open_.empty()) {
        throw std::logic_error("a JSON text is taken before its value is whole");
    }
    return json_ + "\n";
}

}  // namespace quindor::web::site
