# What `cmake --install build --prefix <prefix>` puts where, as a Linux desktop program is laid out:
#
#   bin/Tessiv                                           the program
#   share/applications/com.quor.Tessiv.desktop           its entry in the desktop's menus
#   share/icons/hicolor/<size>/apps/com.quor.Tessiv.png  its icon (and scalable/apps/...svg)
#   share/fonts/tessiv/                                  the four "QUOR Noto Sans" families it draws with
#   lib/udev/rules.d/70-quor-devices.rules               device access; udev reads it from /etc or /usr
#
# The program finds its fonts and its icon in the share folder beside it (platform/ProgramData.h),
# wherever it is installed. The build lays out the same share folder beside the program it makes
# (build/Tessiv, build/share), so that program finds them too, and installing copies that folder:
# it writes nothing into the build folder but CMake's own list of what it installed. The udev
# rule still has to be copied by root (README).
include(GNUInstallDirs)

set(TESSIV_PACKAGING_DIR "${PROJECT_SOURCE_DIR}/packaging")
set(TESSIV_APP_ID "com.quor.Tessiv")
set(TESSIV_BUILD_SHARE "${PROJECT_BINARY_DIR}/share")
set(TESSIV_ICON_SIZES 16 24 32 48 64 128 256 512)

# The fonts are made from Debian's Noto fonts by scripts/make_fonts.py (a minute of processor
# time, beside the compiles), again only when the script changes.
set(TESSIV_FONT_NAMES QUORNotoSansHindiR.ttf QUORNotoSansHindiB.ttf QUORNotoSansCJKSCR.otf QUORNotoSansCJKSCB.otf)
set(TESSIV_FONTS_DIR "${TESSIV_BUILD_SHARE}/fonts/tessiv")
list(TRANSFORM TESSIV_FONT_NAMES PREPEND "${TESSIV_FONTS_DIR}/" OUTPUT_VARIABLE TESSIV_FONT_FILES)
add_custom_command(
    OUTPUT ${TESSIV_FONT_FILES}
    COMMAND /usr/bin/python3 "${PROJECT_SOURCE_DIR}/scripts/make_fonts.py" "${TESSIV_FONTS_DIR}"
    DEPENDS "${PROJECT_SOURCE_DIR}/scripts/make_fonts.py"
    COMMENT "Making the application's fonts (python3-fonttools, fonts-noto-core, fonts-noto-cjk)"
    VERBATIM)
add_custom_target(tessiv_fonts ALL DEPENDS ${TESSIV_FONT_FILES})
add_dependencies(Tessiv tessiv_fonts)

# The icon and the desktop entry are copied as they are; installing fills in the entry's program.
foreach(size ${TESSIV_ICON_SIZES})
    configure_file("${TESSIV_PACKAGING_DIR}/linux/icons/${TESSIV_APP_ID}-${size}.png"
                   "${TESSIV_BUILD_SHARE}/icons/hicolor/${size}x${size}/apps/${TESSIV_APP_ID}.png" COPYONLY)
endforeach()
configure_file("${TESSIV_PACKAGING_DIR}/linux/icons/${TESSIV_APP_ID}.svg"
               "${TESSIV_BUILD_SHARE}/icons/hicolor/scalable/apps/${TESSIV_APP_ID}.svg" COPYONLY)
configure_file("${TESSIV_PACKAGING_DIR}/linux/${TESSIV_APP_ID}.desktop"
               "${TESSIV_BUILD_SHARE}/applications/${TESSIV_APP_ID}.desktop" COPYONLY)

install(TARGETS Tessiv RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${TESSIV_BUILD_SHARE}/icons" DESTINATION "${CMAKE_INSTALL_DATADIR}")
install(FILES ${TESSIV_FONT_FILES} DESTINATION "${CMAKE_INSTALL_DATADIR}/fonts/tessiv")
install(FILES "${TESSIV_PACKAGING_DIR}/udev/70-quor-devices.rules" DESTINATION "lib/udev/rules.d")

# The entry starts the program by its installed path, which is known only when installing: the
# prefix given to `cmake --install` replaces the one the build was configured with. The entry is
# written straight to where it is installed (under DESTDIR when one is given).
install(CODE "
    file(READ \"${TESSIV_BUILD_SHARE}/applications/${TESSIV_APP_ID}.desktop\" entry)
    string(REGEX REPLACE \"\\nExec=Tessiv\" \"\\nExec=\\\"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/Tessiv\\\"\" entry \"\${entry}\")
    set(installed \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/${TESSIV_APP_ID}.desktop\")
    message(STATUS \"Installing: \${installed}\")
    file(WRITE \"\${installed}\" \"\${entry}\")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${installed}\")
")
