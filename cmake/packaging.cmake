# Installation as the Linux desktop expects it (the binary and the icons are
# installed beside their targets), and a Debian package through CPack.

install(FILES data/falvik.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(data/falvik.metainfo.xml.in ${FALVIK_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${FALVIK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_VENDOR "${FALVIK_AUTHORS}")
# Debian wants the long description in lines of at most 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Figures of four cells fall into a well ten cells wide and twenty deep;"
    "move and turn them so that they fill whole rows, which then disappear"
    "and score. The game speeds up as the score grows; its texts are in Russian.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FALVIK_AUTHORS}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries come from the binary itself; the "Arial" face the game asks
# fontconfig for is served by Liberation Sans where Arial is absent.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
