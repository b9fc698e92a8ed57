#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string_view>

// A table of texts and what a function makes of each, for the page's tests.
namespace quindor::web::site {

struct TextCase {
    std::string_view given;
    std::string_view made;
};

// Expects `make` to make of each case's text what the case says.
template <typename Make>
void ExpectEachMade(Make make, std::span<const TextCase> cases) {
    for (const TextCase& c : cases) {
        EXPECT_EQ(make(c.given), c.made) << c.given;
    }
}

}  // namespace quindor::web::site
