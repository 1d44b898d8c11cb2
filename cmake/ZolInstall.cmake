# What `make install PREFIX=...` and `make deb` put on a system: the player and
# the package tool, the desktop entry, the file types the player opens, its
# icon and the manual pages.
include(GNUInstallDirs)

install(TARGETS zolviewer zolpack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES assets/desktop/zolviewer.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES assets/desktop/zolviewer.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES assets/desktop/zolviewer.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES docs/man/zolviewer.1 docs/man/zolpack.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zolviewer)
set(CPACK_PACKAGE_VENDOR "ZolViewer")
set(CPACK_PACKAGE_CONTACT "ZolViewer developers <zolviewer@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Player for packaged slideshows")
set(CPACK_PACKAGE_DESCRIPTION
    "Plays slideshows delivered as packages or project files: key-frame animated pictures, texts,\n"
    "buttons and videos, transitions and music, controlled by keyboard and mouse; draws shows\n"
    "headless into frames, and packs projects with zolpack.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Fonts the player's stand-ins for the usual Windows faces come from.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
