# Writes the site's service worker, SITE_DIR/sw.js from ui/web/sw.js, with the
# files it keeps for offline play and the SHA-256 digest of each, so that it
# can tell a file that came whole and of this release from any other; the
# cache's name is the version and a digest of those files, so a changed site
# is a new cache. Included by Site.cmake once the site is in place (it sets
# worker_files for the first-visit check); runs alone with cmake -P and
# SITE_DIR, VERSION.
cmake_minimum_required(VERSION 3.25)

# Kept on install: what every visit loads. Kept as a device takes them: the
# banners and cursors, of which a browser asks for one format and the
# densities of its screen. The maskable and home-screen icons, the licence
# texts and the install dialog's screenshots are for a browser that is online.
file(GLOB worker_fonts RELATIVE ${SITE_DIR} ${SITE_DIR}/fonts/*.woff2)
list(SORT worker_fonts)
set(worker_files quindor.css quindor.js quindor.wasm manifest.webmanifest icons/flag-32.png ${worker_fonts})
set(worker_pictures banner.jpg banner@2x.jpg banner.webp banner@2x.webp hand-cursor.png hand-cursor@2x.png)

# name, digest pairs as a JavaScript array's elements; every digest also goes
# into `all` for the cache's name.
function(worker_list variable)
    set(listed "")
    foreach(file IN LISTS ARGN)
        file(SHA256 ${SITE_DIR}/${file} digest)
        string(APPEND all "${file} ${digest}\n")
        if(NOT listed STREQUAL "")
            string(APPEND listed ",\n")
        endif()
        string(APPEND listed "['${file}', '${digest}']")
    endforeach()
    set(${variable} "${listed}" PARENT_SCOPE)
    set(all "${all}" PARENT_SCOPE)
endfunction()

set(all "")
file(SHA256 ${SITE_DIR}/index.html QUINDOR_PAGE)
string(APPEND all "index.html ${QUINDOR_PAGE}\n")
worker_list(QUINDOR_FILES ${worker_files})
worker_list(QUINDOR_PICTURES ${worker_pictures})
string(SHA256 digest "${all}")
string(SUBSTRING ${digest} 0 16 digest)
set(QUINDOR_CACHE "quindor-${VERSION}-${digest}")
# The worker goes without its comments of whole lines and its indentation,
# which are for its readers (it has no string over several lines).
file(READ ${CMAKE_CURRENT_LIST_DIR}/sw.js worker)
string(REGEX REPLACE "(^|\n)[ \t]*//[^\n]*" "" worker "${worker}")
string(REGEX REPLACE "\n[ \t]+" "\n" worker "${worker}")
string(CONFIGURE "${worker}" worker @ONLY)
file(WRITE ${SITE_DIR}/sw.js "${worker}")
list(PREPEND worker_files index.html)
