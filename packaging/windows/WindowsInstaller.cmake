# The Windows installer (NSIS), built with CPack from the optimised cross build
# of the windows preset (scripts/package.sh): build/package/quindor-<version>-win64.exe.
# The portable zip holds the same install tree; scripts/package.sh packs it
# itself, because CPack's zips store the packing user's ids.
# The installer comes from our own script, NSIS.template.in, because CPack's
# own always asks for administrator rights; this one installs for the current
# user, into %LOCALAPPDATA%\Programs\Quindor, as small games do.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

set(CPACK_QUINDOR_COPYRIGHT "${QUINDOR_COPYRIGHT}")

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME Quindor)
set(CPACK_PACKAGE_VENDOR "${QUINDOR_VENDOR}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_FILE_NAME quindor-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Quindor)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Quindor)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# No strip: the program is linked stripped already, and strip would only write
# the time of packing (or SOURCE_DATE_EPOCH) into its PE header, which the link
# leaves at 0. So the packages hold the very file the Windows tests run.
set(CPACK_STRIP_FILES OFF)

set(CPACK_NSIS_DISPLAY_NAME Quindor)
set(CPACK_NSIS_PACKAGE_NAME "Quindor ${PROJECT_VERSION}")
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/assets/quindor.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/assets/quindor.ico)

# CPack looks for its NSIS script template in the module path first.
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})

include(CPack)
