#pragma once

#include <fstream>
#include <sstream>
#include <string>

// The page's templates as the site generator reads them from the sources.
namespace quindor::web::site::sources {

inline std::string ReadTemplate(const std::string& name) {
    std::ifstream in(std::string(QUINDOR_WEB_TEMPLATE_DIR) + "/" + name, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

inline std::string PageTemplate() { return ReadTemplate("index.html.in"); }
inline std::string StyleTemplate() { return ReadTemplate("quindor.css.in"); }
inline std::string EarlyScript() { return ReadTemplate("early.js"); }

}  // namespace quindor::web::site::sources
