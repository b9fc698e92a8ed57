/*
 * Scans a page for its inline scripts and styles, hashes each text and writes the resulting policy
 * into the page's policy element. WithSecurityPolicy drives this: it checks the element's place,
 * InlineCodeOf walks the tags with ReadTag, and SecurityPolicy turns the texts found into one
 * string. The views in InlineCode point into the page passed in, so that page must outlive them.
 * Markup left open, or that a hash cannot allow, ends the work with std::invalid_argument.
 */
#include "SecurityPolicy.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "Digests.h"

namespace quindor::web::site {

namespace {

constexpr std::string_view kScriptOpen = "<script";
constexpr std::string_view kScriptClose = "</script>";
constexpr std::string_view kStyleClose = "</style>";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Changes ASCII letters only, one byte for one byte, so a position found in the lowered copy also
// holds in the original text.
std::string Lowered(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), Lower);
    return lowered;
}

// One start tag: its name and its attributes' names, lower-case, and where it ends.
struct Tag {
    std::string name;
    std::vector<std::string> attributes;
    std::size_t end = 0;  // just past its '>'
};

// Expects open at a '<' that a letter follows, which InlineCodeOf checks first. Values are stepped
// over and not kept.
Tag ReadTag(std::string_view page, std::size_t open) {
    Tag tag;
    std::size_t at = open + 1;
    while (at < page.size() && !IsSpace(page[at]) && page[at] != '>' && page[at] != '/') {
        tag.name += Lower(page[at++]);
    }
    while (at < page.size() && page[at] != '>') {
        if (IsSpace(page[at]) || page[at] == '/') {
            ++at;
            continue;
        }
        std::string name;
        while (at < page.size() && !IsSpace(page[at]) && page[at] != '=' && page[at] != '>' &&
               page[at] != '/') {
            name += Lower(page[at++]);
        }
        tag.attributes.push_back(name);
        if (at < page.size() && page[at] == '=') {
            ++at;
            if (at < page.size() && (page[at] == '"' || page[at] == '\'')) {
                // Looks for the same quote that opened the value, so a '>' or the other kind of
                // quote inside it does not end the tag.
                const std::size_t close = page.find(page[at], at + 1);
                if (close == std::string_view::npos) {
                    throw std::invalid_argument("an attribute's value in the page is never closed");
                }
                at = close + 1;
            } else {
                // An unquoted value runs on past '/', so href=a/b stays one value.
                while (at < page.size() && !IsSpace(page[at]) && page[at] != '>') {
                    ++at;
                }
            }
        }
    }
    if (at >= page.size()) {
        throw std::invalid_argument("a tag in the page is never closed: " + tag.name);
    }
    tag.end = at + 1;
    return tag;
}

bool Has(const Tag& tag, std::string_view attribute) {
    return std::find(tag.attributes.begin(), tag.attributes.end(), attribute) !=
           tag.attributes.end();
}

}  // namespace

// The single quotes belong to the source expression. The text is hashed byte for byte, so even a
// changed line break gives another hash.
std::string HashSource(std::string_view text) { return "'sha256-" + Base64(Sha256(text)) + "'"; }

InlineCode InlineCodeOf(std::string_view page) {
    InlineCode code;
    std::size_t at = 0;
    while ((at = page.find('<', at)) != std::string_view::npos) {
        // A comment is skipped whole: a script inside it never runs and must not add a hash.
        if (page.substr(at, 4) == "<!--") {
            const std::size_t close = page.find("-->", at + 4);
            if (close == std::string_view::npos) {
                throw std::invalid_argument("a comment in the page is never closed");
            }
            at = close + 3;
            continue;
        }
        // An end tag, a doctype or a bare '<' in the text opens no element, so the scan moves on
        // by one character.
        if (at + 1 >= page.size() || !IsLetter(page[at + 1])) {
            ++at;
            continue;
        }
        const Tag tag = ReadTag(page, at);
        // The names are already lower-case, so ONCLICK is caught as well as onclick.
        for (const std::string& attribute : tag.attributes) {
            // Neither can be allowed by a hash without 'unsafe-hashes'.
            if (attribute == "style" || attribute.starts_with("on")) {
                throw std::invalid_argument("the page's <" + tag.name + "> has a " + attribute +
                                            " attribute, which its policy would block");
            }
        }
        at = tag.end;
        if (tag.name != "script" && tag.name != "style") {
            continue;
        }
        const std::string_view closeTag = tag.name == "script" ? kScriptClose : kStyleClose;
        // Everything up to the closing tag is content, so a '<' in a script's comparison is not
        // read as a tag. The result counts from at, not from the page's start.
        const std::size_t close = Lowered(page.substr(at)).find(closeTag);
        if (close == std::string::npos) {
            throw std::invalid_argument("the page's <" + tag.name + "> is never closed");
        }
        const std::string_view text = page.substr(at, close);
        // A script with src adds no text, but its closing tag is still stepped over below.
        if (tag.name == "style") {
            code.styles.push_back(text);
        } else if (!Has(tag, "src")) {
            code.scripts.push_back(text);
        }
        at += close + closeTag.size();
    }
    return code;
}

std::string SecurityPolicy(const InlineCode& code) {
    // Appends each distinct hash once, in order of first appearance: texts A, B, A add the hashes
    // of A and B. Without texts the sources come back unchanged.
    const auto withHashes = [](std::string sources, const std::vector<std::string_view>& texts) {
        std::vector<std::string> hashes;
        for (const std::string_view text : texts) {
            std::string hash = HashSource(text);
            if (std::find(hashes.begin(), hashes.end(), hash) == hashes.end()) {
                sources += " " + hash;
                hashes.push_back(std::move(hash));
            }
        }
        return sources;
    };
    // Nothing by default; then, of the site's own files, each kind the page
    // uses: the page script and the module it compiles, the later style, the
    // banner, cursors and icons, the fonts, the module's fetch, the manifest
    // and the service worker. No base or form may lead anywhere (the boxes'
    // forms close their dialogs without being sent), and no plug-in runs.
    return "default-src 'none'; script-src " +
           withHashes("'self' 'wasm-unsafe-eval'", code.scripts) + "; style-src " +
           withHashes("'self'", code.styles) +
           "; img-src 'self'; font-src 'self'; connect-src 'self'; manifest-src 'self'"
           "; worker-src 'self'; base-uri 'none'; form-action 'none'; object-src 'none'";
}

std::string WithSecurityPolicy(std::string_view page) {
    const std::size_t place = page.find(kPolicyElement);
    if (place == std::string_view::npos ||
        page.find(kPolicyElement, place + 1) != std::string_view::npos) {
        throw std::invalid_argument("the page must hold its policy element once: " +
                                    std::string(kPolicyElement));
    }
    // This is a plain text search, so even a "<script" inside a comment before the element is
    // refused.
    const std::string before = Lowered(page.substr(0, place));
    for (const std::string_view governed :
         {kScriptOpen, std::string_view("<style"), std::string_view("<link")}) {
        if (before.find(governed) != std::string::npos) {
            throw std::invalid_argument("the page's policy element comes after a " +
                                        std::string(governed.substr(1)) +
                                        ", which it would not govern");
        }
    }
    // The hashes are taken while the element is still empty; filling it changes no inline text, so
    // they still match.
    const std::string policy = SecurityPolicy(InlineCodeOf(page));
    // The element ends in a quote and '>', so stepping back 2 lands on the closing quote: with
    // place 100 and 54 characters, the policy goes in at 152. It holds only single quotes, so it
    // cannot end the attribute early.
    const std::size_t content = place + kPolicyElement.size() - 2;  // inside content=""
    return std::string(page.substr(0, content)) + policy + std::string(page.substr(content));
}

}  // namespace quindor::web::site
