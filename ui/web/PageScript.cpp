/*
 * Strips comment lines and indents from the script, then fills in the page's ids.
 */
#include "PageScript.h"

#include "Minifiers.h"
#include "PageIds.h"
#include "TextFormats.h"

namespace quindor::web::site {

std::string PageScript(std::string_view source) {
    return Fill(WithoutCommentLinesOrIndents(source), {}, PageIds());
}

}  // namespace quindor::web::site
