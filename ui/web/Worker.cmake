# Writes the site's service worker, SITE_DIR/sw.js from ui/web/sw.js, with the
# files it keeps for offline play and a digest of each, so that it
# can tell a file that came whole and of this release from any other; the
# cache's name is the version and a digest of those files, so a changed site
# is a new cache. Included by Site.cmake once the site is in place (it sets
# worker_files for the first-visit check); runs alone with cmake -P and
# SITE_DIR, VERSION.
cmake_minimum_required(VERSION 3.25)

# Kept on install: what every visit loads, and the hand cursor at both
# densities (661 bytes): a browser fetches it only once it shows a link with
# a fine pointer, at times after the page has told the worker what it loaded,
# and a tablet's pointer turns fine when a mouse is attached. Kept as a device
# takes them: the banners, of which a browser asks for one format and the
# density of its screen (and the @2x one for a window drawn larger). The
# maskable and home-screen icons, the licence texts and the install dialog's
# screenshots are for a browser that is online.
file(GLOB worker_fonts RELATIVE ${SITE_DIR} ${SITE_DIR}/fonts/*.woff2)
list(SORT worker_fonts)
set(worker_files quindor.css quindor.js quindor.wasm manifest.webmanifest icons/flag-32.png ${worker_fonts})
set(worker_cursors hand-cursor.png hand-cursor@2x.png)
set(worker_banners banner.jpg banner@2x.jpg banner.webp banner@2x.webp)

# name, digest pairs as a JavaScript array's elements; every digest also goes
# into `all` for the cache's name.
function(worker_list variable)
    set(listed "")
    foreach(file IN LISTS ARGN)
        file(SHA256 ${SITE_DIR}/${file} digest)
        string(APPEND all "${file} ${digest}\n")
        string(SUBSTRING ${digest} 0 ${digest_length} digest)
        if(NOT listed STREQUAL "")
            string(APPEND listed ",\n")
        endif()
        string(APPEND listed "['${file}', '${digest}']")
    endforeach()
    set(${variable} "${listed}" PARENT_SCOPE)
    set(all "${all}" PARENT_SCOPE)
endfunction()

# The first 128 bits of each file's SHA-256 are enough to tell a file cut short or
# of another release, in half the worker's bytes.
set(digest_length 32)
set(all "")
file(SHA256 ${SITE_DIR}/index.html QUINDOR_PAGE)
string(APPEND all "index.html ${QUINDOR_PAGE}\n")
string(SUBSTRING ${QUINDOR_PAGE} 0 ${digest_length} QUINDOR_PAGE)
worker_list(QUINDOR_FILES ${worker_files} ${worker_cursors})
worker_list(QUINDOR_BANNERS ${worker_banners})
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
