# make package: a Debian package of both programs with everything `cmake --install` puts in place,
# its library dependencies read from the binaries (dpkg-shlibdeps); a zip of spritel.exe on Windows.
set(CPACK_PACKAGE_NAME spritel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Spritel developers <spritel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Compiles lists of 256-colour BMP frames into DEF sprite files")
set(CPACK_PACKAGE_DESCRIPTION
    "Spritel turns lists of 8-bit BMP frames (and true-colour BMP and PNG pictures) into DEF files,\n"
    "the sprite and animation container of a game: a desktop program and the command-line tool\n"
    "`spritel` for batch builds, inspection, extraction and previews.")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  # The static Windows build: a zip of bin/spritel.exe, nothing to install beside it.
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-x86_64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
endif()
include(CPack)
