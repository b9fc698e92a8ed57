// The site's files named with their digests.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "FileAddresses.h"
#include "PageReading.h"
#include "TextCases.h"

namespace quindor::web::site {
namespace {

// Checks WithDigestedAddresses first on short snippets, each compared with its exact expected
// text, and then on the site's real page and style. Both tests pass a map from file name to
// digest, and a listed address gains a question mark and its digest, as in banner.webp?1a2b3c4d.
// The snippets settle which spellings count as an address; the real text shows that the listed
// files are named with their digests.
TEST(FileAddresses, AFileStandingAloneInQuotesOrUrlCarriesItsDigest) {
    const FileDigests files = {{"banner.webp", "1a2b3c4d"},
                               {"banner@2x.webp", "5e6f7a8b"},
                               {"fonts/sans.woff2", "00000001"}};
    // Binds the digests, so that what is left is a function of the text alone, the form in which
    // ExpectEachMade also takes JsonString.
    const auto written = [&files](std::string_view text) {
        return WithDigestedAddresses(text, files);
    };
    const TextCase cases[] = {
        {R"(<link href="banner.webp" media="x">)", R"(<link href="banner.webp?1a2b3c4d" media="x">)"},
        {"a{src:url(fonts/sans.woff2) format(\"woff2\")}",
         "a{src:url(fonts/sans.woff2?00000001) format(\"woff2\")}"},
        {"image-set(url(banner.webp) 1x, url(banner@2x.webp) 2x)",
         "image-set(url(banner.webp?1a2b3c4d) 1x, url(banner@2x.webp?5e6f7a8b) 2x)"},
        {"x.src='banner.webp';", "x.src='banner.webp?1a2b3c4d';"},
        // Only whole addresses: not part of a longer one, nor a text, nor
        // one with a query of its own, nor quotes that do not match.
        {R"("old/banner.webp" "banner.webp.bak" url(my-banner.webp))",
         R"("old/banner.webp" "banner.webp.bak" url(my-banner.webp))"},
        {"the banner.webp picture", "the banner.webp picture"},
        {R"("banner.webp?v=1" "banner.webp')", R"("banner.webp?v=1" "banner.webp')"},
        {"banner.webp", "banner.webp"},
        {"", ""},
    };
    ExpectEachMade(written, cases);
}

TEST(FileAddresses, ThePageAndItsStyleNameEveryPictureAndFontWithADigest) {
    const FileDigests files = {{"banner.webp", "1a2b3c4d"},     {"banner@2x.webp", "5e6f7a8b"},
                               {"banner.jpg", "11111111"},      {"banner@2x.jpg", "22222222"},
                               {"hand-cursor.png", "33333333"}, {"hand-cursor@2x.png", "44444444"},
                               {"quindor.css", "55555555"}};
    const std::string page = WithDigestedAddresses(Page(), files);
    const std::string later = WithDigestedAddresses(Style().later, files);
    for (const auto& [file, digest] : files) {
        // The closing bracket or quote directly after the name makes these match only an address
        // without a digest: "(banner.webp)" is found, "(banner.webp?1a2b3c4d)" is not.
        const std::string plain = Concatenated({"(", file, ")"});
        const std::string quoted = Concatenated({"\"", file, "\""});
        const std::string digested = Concatenated({file, "?", digest});
        EXPECT_EQ(page.find(plain), std::string::npos) << file;
        EXPECT_EQ(page.find(quoted), std::string::npos) << file;
        EXPECT_EQ(later.find(plain), std::string::npos) << file;
        // The searches above would also pass for a file named nowhere, so each must turn up with
        // its digest in at least one of the two texts.
        EXPECT_TRUE(page.find(digested) != std::string::npos ||
                    later.find(digested) != std::string::npos)
            << file;
    }
}

}  // namespace
}  // namespace quindor::web::site
