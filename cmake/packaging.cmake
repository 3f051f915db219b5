# Installation as the Linux desktop expects it (the icons are installed
# beside their target), and a Debian package through CPack.

# A game's program goes where Debian's games go, /usr/games (or
# /usr/local/games), which is on every user's PATH there.
install(TARGETS falvik RUNTIME DESTINATION games)
install(FILES data/falvik.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(data/falvik.metainfo.xml.in ${FALVIK_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${FALVIK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the changelog, compressed as Debian installs them (man
# and zless read them so everywhere).
string(SUBSTRING "${FALVIK_RELEASE_DATE}" 0 4 FALVIK_RELEASE_YEAR)
configure_file(data/falvik.6.in falvik.6 @ONLY)
set(compressed)
foreach(pair "${PROJECT_BINARY_DIR}/falvik.6|falvik.6.gz" "${PROJECT_SOURCE_DIR}/CHANGELOG.md|changelog.gz")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 input)
    list(GET pair 1 output)
    add_custom_command(OUTPUT ${output}
        COMMAND gzip -9 --no-name --stdout ${input} > ${output}
        DEPENDS ${input}
        COMMENT "Compressing ${output}")
    list(APPEND compressed ${PROJECT_BINARY_DIR}/${output})
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${compressed})
install(FILES ${PROJECT_BINARY_DIR}/falvik.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The licence as Debian's machine-readable copyright file, beside the
# changelog: its holders and its text, taken from LICENSE.
file(READ LICENSE license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" holders "${license}")
set(FALVIK_COPYRIGHT_HOLDERS "${CMAKE_MATCH_1}")
string(FIND "${license}" "Permission" start)
string(SUBSTRING "${license}" ${start} -1 body)
string(STRIP "${body}" body)
string(REPLACE "\n\n" "\n.\n" body "${body}")
string(REPLACE "\n" "\n " FALVIK_LICENSE_BODY "${body}")
configure_file(data/copyright.in copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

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
