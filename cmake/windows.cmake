# The Windows build: a windowed executable with its icon, version and
# manifest as resources; installed as Windows programs are, by an NSIS
# installer, or unpacked anywhere from a portable zip, both made by CPack on
# Linux. The tests run on Linux and check all of it, through Wine
# (tests/windows).

set_target_properties(falvik PROPERTIES WIN32_EXECUTABLE ON)

# The resources take the project's one version and authors line.
string(SUBSTRING "${FALVIK_RELEASE_DATE}" 0 4 release_year)
set(FALVIK_COPYRIGHT "© ${release_year} ${FALVIK_AUTHORS}")
set(FALVIK_FILE_DESCRIPTION "Falvik, a falling-block puzzle game")
set(FALVIK_VERSION_COMMAS
    "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
set(FALVIK_VERSION_DOTS
    "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
set(FALVIK_MANIFEST ${PROJECT_BINARY_DIR}/falvik.exe.manifest)
configure_file(data/falvik.exe.manifest.in ${FALVIK_MANIFEST} @ONLY)

enable_language(RC)
configure_file(data/falvik.rc.in falvik.rc @ONLY)
target_sources(falvik PRIVATE ${PROJECT_BINARY_DIR}/falvik.rc)
set_source_files_properties(${PROJECT_BINARY_DIR}/falvik.rc
    PROPERTIES OBJECT_DEPENDS "${FALVIK_ICO};${FALVIK_MANIFEST}")
add_dependencies(falvik windows_icon)

# One folder: the game, its licence and how to play, with Windows line ends.
install(TARGETS falvik RUNTIME DESTINATION .)
configure_file(LICENSE LICENSE.txt @ONLY NEWLINE_STYLE WIN32)
# README.txt begins with a UTF-8 byte-order mark: without it, older Notepads
# read its Cyrillic line as the system's code page.
string(LENGTH "Falvik ${PROJECT_VERSION}" title_length)
string(REPEAT "=" ${title_length} FALVIK_README_UNDERLINE)
configure_file(data/windows/README.txt README.txt @ONLY NEWLINE_STYLE WIN32)
install(FILES ${PROJECT_BINARY_DIR}/LICENSE.txt ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME falvik)
# falvik-<version>-win64.exe and .zip, beside falvik.exe; the tests find them there.
set(CPACK_PACKAGE_FILE_NAME falvik-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_VENDOR "${FALVIK_AUTHORS}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Falvik)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Falvik) # the same key for every version
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt)
set(CPACK_STRIP_FILES ON)
set(CPACK_VERBATIM_VARIABLES ON)

# The installer, from our own NSIS script (cmake/nsis): per machine into
# Program Files (64-bit, as the game is), one Start-menu shortcut, an entry in
# Apps & Features; in Russian or English as Windows speaks; with a version
# resource of its own. /S installs and uninstalls silently. Debian's NSIS
# makes 64-bit installers only when told so at the top of the script.
list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/cmake/nsis)
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME Falvik)
set(CPACK_NSIS_DISPLAY_NAME Falvik)
set(CPACK_NSIS_MUI_ICON ${FALVIK_ICO})
set(CPACK_NSIS_MUI_UNIICON ${FALVIK_ICO})
set(CPACK_FALVIK_VERSION_DOTS ${FALVIK_VERSION_DOTS})
set(CPACK_FALVIK_COPYRIGHT ${FALVIK_COPYRIGHT})
set(CPACK_FALVIK_SETUP_DESCRIPTION "Falvik ${PROJECT_VERSION} Setup")
include(CPack)
