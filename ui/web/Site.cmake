# Puts the site together in SITE_DIR once the generator and the font step have
# written theirs: copies the module and the pictures, writes the service
# worker (Worker.cmake), and prints the module's size and what a first visit
# loads.
# Run with cmake -P and: SOURCE_DIR (the project), SITE_DIR, MODULE (the
# built quindor.wasm), VERSION, BUDGET and PHONE_BUDGET (bytes a first visit
# may load on a desktop, at 1x or 2x, and on a phone at 3x),
# DEJAVU_COPYRIGHT, LIBERATION_COPYRIGHT (the fonts' licence files).
cmake_minimum_required(VERSION 3.25)

set(web ${SOURCE_DIR}/ui/web)
set(assets ${SOURCE_DIR}/assets)
file(MAKE_DIRECTORY ${SITE_DIR}/icons ${SITE_DIR}/fonts)

file(COPY ${MODULE}
     ${assets}/banner.jpg ${assets}/banner@2x.jpg ${assets}/banner.webp ${assets}/banner@2x.webp
     ${assets}/hand-cursor.png ${assets}/hand-cursor@2x.png
     DESTINATION ${SITE_DIR})
file(COPY ${assets}/icons/flag-32.png ${assets}/icons/flag-maskable-192.png
     ${assets}/icons/flag-maskable-512.png ${assets}/icons/flag-touch-180.png
     DESTINATION ${SITE_DIR}/icons)
file(COPY_FILE ${web}/FONTS.txt ${SITE_DIR}/fonts/README.txt ONLY_IF_DIFFERENT)
file(COPY_FILE ${DEJAVU_COPYRIGHT} ${SITE_DIR}/fonts/LICENSE-DejaVu.txt ONLY_IF_DIFFERENT)
file(COPY_FILE ${LIBERATION_COPYRIGHT} ${SITE_DIR}/fonts/LICENSE-Liberation.txt ONLY_IF_DIFFERENT)

include(${web}/Worker.cmake)

get_filename_component(module_name ${MODULE} NAME)
file(SIZE ${SITE_DIR}/${module_name} module_size)
message(STATUS "quindor.wasm: ${module_size} bytes")

# What a first visit loads, at most: at 1x with the JPEG banner (a browser that
# takes no WebP) and the hand cursor; the same at 2x, or on a desktop large
# enough to draw the window larger, with the @2x banner and cursor; and on a
# phone at 3x with the @2x WebP banner (every phone browser takes WebP) and the
# install icon, which a phone's browser fetches to offer the game as an app.
# iOS's home-screen icon (icons/flag-touch-180.png) is fetched when a player
# adds the game to a home screen, not by a visit (neither WebKitGTK nor
# Chromium asks for it), and the service worker does not keep it.
set(page ${worker_files} sw.js)
function(check_first_visit what budget)
    set(total 0)
    set(lines "")
    foreach(file IN LISTS ARGN)
        file(SIZE ${SITE_DIR}/${file} size)
        math(EXPR total "${total} + ${size}")
        string(APPEND lines "  ${file}: ${size}\n")
    endforeach()
    math(EXPR budget_kib "${budget} / 1024")
    message(STATUS "A first visit ${what} loads ${total} bytes of at most ${budget} (${budget_kib} KiB):\n${lines}")
    if(total GREATER budget)
        message(FATAL_ERROR "The page loads ${total} bytes ${what}, more than ${budget}")
    endif()
endfunction()
check_first_visit("at 1x" ${BUDGET} ${page} banner.jpg hand-cursor.png)
check_first_visit("at 2x or larger" ${BUDGET} ${page} banner@2x.jpg hand-cursor@2x.png)
check_first_visit("on a phone at 3x" ${PHONE_BUDGET} ${page} banner@2x.webp
    icons/flag-maskable-192.png)
