# The Debian package, built with CPack (scripts/package.sh) from the optimised
# build of the `package` preset: the program and everything packaging/ installs.
# Debian's policy puts the programs of section games into /usr/games; that
# preset sets the install directories accordingly.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${QUINDOR_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${QUINDOR_VENDOR}")
set(CPACK_PACKAGE_CONTACT "The Quindor developers <dev@quindor.example>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# The long description, as CPack copies it: lines of at most 80 characters, an
# empty line between paragraphs.
set(CPACK_PACKAGE_DESCRIPTION [=[
Quindor lets you enter the USA Green Card lottery year after year and see
how long a win may really take.

Choose your age, then press the play button once for each year: some five
to ten million people take part and 55,000 of them win. Every lost year
costs a virtual $64 and makes you a year older; after a win you may start
again from today or stop. The window always shows the year, the number of
entrants and winners, your age and the money spent so far.]=])

# Debian's own names: <name>_<version>_<arch>.deb, a native version without a
# Debian revision, and the package's files stripped and owned by root.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Libraries come from dpkg-shlibdeps. The window asks for Verdana and Times New
# Roman, which fontconfig replaces with DejaVu Sans and Liberation Serif; no
# library pulls those fonts in. xdg-utils lets the window's links open a browser
# or mail program.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")

include(CPack)
