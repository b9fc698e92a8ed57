// The page script as the site serves it, and its agreement with the page's
// ids and the module's imports and exports.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <string_view>

#include "PageIds.h"
#include "PageScript.h"
#include "Templates.h"

namespace quindor::web::site {
namespace {

// The names a pattern's first group takes in `text`, each once.
std::set<std::string> Matches(const std::string& text, const std::string& pattern) {
    std::set<std::string> names;
    const std::regex expression(pattern);
    for (auto match = std::sregex_iterator(text.begin(), text.end(), expression);
         match != std::sregex_iterator(); ++match) {
        names.insert((*match)[1].str());
    }
    return names;
}

TEST(PageScript, EveryIdComesFromTheGeneratorAndNoneIsWrittenByHand) {
    const std::string source = sources::ReadTemplate("quindor.js");
    const std::string served = PageScript(source);
    EXPECT_EQ(served.find("{{"), std::string::npos);
    EXPECT_EQ(served.find("\n//"), std::string::npos);
    const std::set<std::string> placeholders = Matches(source, R"(\{\{(\w+)\}\})");
    EXPECT_FALSE(placeholders.empty());
    for (const std::string& name : placeholders) {
        EXPECT_TRUE(PageIds().contains(name)) << name;
    }
    for (const auto& entry : PageIds()) {
        const std::string& id = entry.second;
        // An id goes into HTML attributes and script strings as it is.
        EXPECT_TRUE(std::regex_match(id, std::regex("[A-Za-z][A-Za-z0-9]*"))) << id;
        for (const std::string& quoted : {"'" + id + "'", "\"" + id + "\"", "'#" + id + "'"}) {
            EXPECT_EQ(source.find(quoted), std::string::npos) << quoted;
        }
    }
}

TEST(PageScript, SuppliesEveryImportTheModuleDeclaresAndCallsOnlyItsExports) {
    const std::string module = sources::ReadTemplate("Module.cpp");
    const std::string script = sources::ReadTemplate("quindor.js");
    const std::set<std::string> imports = Matches(module, R"(\nQUINDOR_IMPORT\((\w+)\))");
    const std::set<std::string> exports = Matches(module, R"(\nQUINDOR_EXPORT\((\w+)\))");
    ASSERT_FALSE(imports.empty());
    ASSERT_FALSE(exports.empty());
    // The script's "quindor" import object, its members a line each.
    const std::size_t open = script.find("\n    quindor: {\n");
    ASSERT_NE(open, std::string::npos);
    const std::size_t close = script.find("\n    },\n", open);
    ASSERT_NE(close, std::string::npos);
    const std::string supplied = script.substr(open, close - open);
    EXPECT_EQ(Matches(supplied, R"(\n      (\w+)\()"), imports);
    // Every export is called, and every call on the game is an export.
    const std::set<std::string> called = Matches(script, R"(\b(?:g|game)\.(\w+)\()");
    EXPECT_EQ(called, exports);
}

}  // namespace
}  // namespace quindor::web::site
