# What `cmake --install build --prefix <prefix>` puts where, as a Linux desktop program is laid out:
#
#   bin/Tessiv                                           the program
#   share/applications/com.quor.Tessiv.desktop           its entry in the desktop's menus
#   share/icons/hicolor/<size>/apps/com.quor.Tessiv.png  its icon (and scalable/apps/...svg)
#   share/fonts/tessiv/                                  the four "QUOR Noto Sans" families it draws with
#   lib/udev/rules.d/70-quor-devices.rules               device access; udev reads it from /etc or /usr
#
# `--prefix ~/.local` installs for one user: the desktop, fontconfig and the font lookup of the
# program find the entry, the icon and the fonts there. The udev rule still has to be copied by
# root (README).
include(GNUInstallDirs)

set(TESSIV_PACKAGING_DIR "${PROJECT_SOURCE_DIR}/packaging")
set(TESSIV_APP_ID "com.quor.Tessiv")

install(TARGETS Tessiv RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

foreach(size 16 24 32 48 64 128 256 512)
    install(FILES "${TESSIV_PACKAGING_DIR}/linux/icons/${TESSIV_APP_ID}-${size}.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
            RENAME "${TESSIV_APP_ID}.png")
endforeach()
install(FILES "${TESSIV_PACKAGING_DIR}/linux/icons/${TESSIV_APP_ID}.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")

install(FILES "${TESSIV_PACKAGING_DIR}/udev/70-quor-devices.rules" DESTINATION "lib/udev/rules.d")

# The entry starts the program by its installed path, which is known only when installing: the
# prefix given to `cmake --install` replaces the one the build was configured with.
install(CODE "
    file(READ \"${TESSIV_PACKAGING_DIR}/linux/${TESSIV_APP_ID}.desktop\" entry)
    string(REGEX REPLACE \"\\nExec=Tessiv\" \"\\nExec=\\\"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/Tessiv\\\"\" entry \"\${entry}\")
    file(WRITE \"${PROJECT_BINARY_DIR}/install/${TESSIV_APP_ID}.desktop\" \"\${entry}\")
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\" TYPE FILE
         FILES \"${PROJECT_BINARY_DIR}/install/${TESSIV_APP_ID}.desktop\")
")

# The fonts are made from Debian's Noto fonts by scripts/make_fonts.py (a minute of processor
# time). scripts/setup already made them for the user who builds; those are taken when they are
# there, else they are made once into the build folder.
install(CODE "
    set(names QUORNotoSansHindiR.ttf QUORNotoSansHindiB.ttf QUORNotoSansCJKSCR.otf QUORNotoSansCJKSCB.otf)
    set(made \"${PROJECT_BINARY_DIR}/install/fonts\")
    if(DEFINED ENV{XDG_DATA_HOME} AND NOT \"\$ENV{XDG_DATA_HOME}\" STREQUAL \"\")
        set(users \"\$ENV{XDG_DATA_HOME}/fonts/tessiv\")
    else()
        set(users \"\$ENV{HOME}/.local/share/fonts/tessiv\")
    endif()
    set(from \"\${made}\")
    foreach(folder \"\${made}\" \"\${users}\")
        set(all TRUE)
        foreach(name \${names})
            if(NOT EXISTS \"\${folder}/\${name}\")
                set(all FALSE)
            endif()
        endforeach()
        if(all)
            set(from \"\${folder}\")
            break()
        endif()
    endforeach()
    if(NOT EXISTS \"\${from}/QUORNotoSansCJKSCB.otf\")
        message(STATUS \"Making the fonts in \${made}\")
        execute_process(COMMAND /usr/bin/python3 \"${PROJECT_SOURCE_DIR}/scripts/make_fonts.py\" \"\${made}\"
                        RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR \"scripts/make_fonts.py could not make the fonts (python3-fonttools, fonts-noto-core and fonts-noto-cjk; scripts/setup installs them)\")
        endif()
    endif()
    set(files)
    foreach(name \${names})
        list(APPEND files \"\${from}/\${name}\")
    endforeach()
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/fonts/tessiv\" TYPE FILE FILES \${files})
")
