# Puts the site together in SITE_DIR once the generator and the font step have
# written theirs: copies the page's script, style, module and pictures, writes
# the service worker with the list of files and a cache name made from their
# digest, and prints the module's size and what a first visit loads at 1x.
# Run with cmake -P and: SOURCE_DIR (the project), SITE_DIR, MODULE (the
# built quindor.wasm), VERSION, BUDGET (bytes a first visit may load at 1x),
# DEJAVU_COPYRIGHT, LIBERATION_COPYRIGHT (the fonts' licence files).
cmake_minimum_required(VERSION 3.25)

set(web ${SOURCE_DIR}/ui/web)
set(assets ${SOURCE_DIR}/assets)
file(MAKE_DIRECTORY ${SITE_DIR}/icons ${SITE_DIR}/fonts)

file(COPY ${web}/quindor.js ${web}/quindor.css ${MODULE}
     ${assets}/banner.jpg ${assets}/banner@2x.jpg
     ${assets}/hand-cursor.png ${assets}/hand-cursor@2x.png
     DESTINATION ${SITE_DIR})
file(COPY ${assets}/icons/flag-32.png ${assets}/icons/flag-maskable-192.png
     ${assets}/icons/flag-maskable-512.png
     DESTINATION ${SITE_DIR}/icons)
file(COPY_FILE ${web}/FONTS.txt ${SITE_DIR}/fonts/README.txt ONLY_IF_DIFFERENT)
file(COPY_FILE ${DEJAVU_COPYRIGHT} ${SITE_DIR}/fonts/LICENSE-DejaVu.txt ONLY_IF_DIFFERENT)
file(COPY_FILE ${LIBERATION_COPYRIGHT} ${SITE_DIR}/fonts/LICENSE-Liberation.txt ONLY_IF_DIFFERENT)

# Every file of the site but the worker itself, in a fixed order.
file(GLOB_RECURSE files RELATIVE ${SITE_DIR} ${SITE_DIR}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(digests "")
set(listed "'./'")
foreach(file IN LISTS files)
    file(SHA256 ${SITE_DIR}/${file} digest)
    string(APPEND digests "${file} ${digest}\n")
    string(APPEND listed ", '${file}'")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 16 digest)
set(QUINDOR_CACHE "quindor-${VERSION}-${digest}")
set(QUINDOR_FILES "${listed}")
configure_file(${web}/sw.js ${SITE_DIR}/sw.js @ONLY)

# What the page loads on a first visit to a screen at 1x.
file(GLOB fonts RELATIVE ${SITE_DIR} ${SITE_DIR}/fonts/*.woff2)
set(first_visit index.html quindor.css fonts.css quindor.js quindor.wasm banner.jpg
    hand-cursor.png icons/flag-32.png manifest.webmanifest sw.js ${fonts})
set(total 0)
set(lines "")
foreach(file IN LISTS first_visit)
    file(SIZE ${SITE_DIR}/${file} size)
    math(EXPR total "${total} + ${size}")
    string(APPEND lines "  ${file}: ${size}\n")
endforeach()
get_filename_component(module_name ${MODULE} NAME)
file(SIZE ${SITE_DIR}/${module_name} module_size)
math(EXPR budget_kib "${BUDGET} / 1024")
message(STATUS "quindor.wasm: ${module_size} bytes")
message(STATUS "A first visit at 1x loads ${total} bytes of at most ${BUDGET} (${budget_kib} KiB):\n${lines}")
if(total GREATER BUDGET)
    message(FATAL_ERROR "The page loads ${total} bytes at 1x, more than ${BUDGET}")
endif()
