# `cmake --install`: the program and its modules and the stand-in service in
# libexec/yunduoli, the launcher `yunduoli` in bin (it starts the stand-in when no
# service is named), the menu entry, the icons in the hicolor sizes, the settings file
# and the service's seed in share/yunduoli. `cpack -G DEB` packs the same.
include(GNUInstallDirs)

configure_file(${PROJECT_SOURCE_DIR}/resources/desktop/yunduoli.in ${PROJECT_BINARY_DIR}/launcher/yunduoli @ONLY)

install(TARGETS yunduoli yunduoli-server RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/yunduoli)
install(TARGETS yd_web_engine yd_keyring yd_media yd_qrcode yd_cipher LIBRARY DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/yunduoli)
install(PROGRAMS ${PROJECT_BINARY_DIR}/launcher/yunduoli DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/config/yunduoli.ini DESTINATION ${CMAKE_INSTALL_DATADIR}/yunduoli)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/server/seed DESTINATION ${CMAKE_INSTALL_DATADIR}/yunduoli
  PATTERN "README.md" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/yunduoli.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon theme's sizes, drawn from the one SVG at build time.
set(YD_ICON_SIZES 16 22 24 32 48 64 128 256)
add_executable(yd_render_icon ${PROJECT_SOURCE_DIR}/cmake/tools/RenderIcon.cpp)
target_link_libraries(yd_render_icon PRIVATE Qt6::Gui Qt6::Svg yd_options)
set(YD_ICON_SVG ${PROJECT_SOURCE_DIR}/resources/desktop/icons/yunduoli.svg)
set(YD_ICON_DIR ${PROJECT_BINARY_DIR}/icons)
set(YD_ICON_PNGS)
foreach(size IN LISTS YD_ICON_SIZES)
  list(APPEND YD_ICON_PNGS ${YD_ICON_DIR}/${size}x${size}/apps/yunduoli.png)
endforeach()
add_custom_command(OUTPUT ${YD_ICON_PNGS}
  COMMAND yd_render_icon ${YD_ICON_SVG} ${YD_ICON_DIR} ${YD_ICON_SIZES}
  DEPENDS yd_render_icon ${YD_ICON_SVG}
  COMMENT "Drawing the program's icon in the icon theme's sizes")
add_custom_target(yd_icons ALL DEPENDS ${YD_ICON_PNGS})
install(DIRECTORY ${YD_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${YD_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME yunduoli)
set(CPACK_PACKAGE_VENDOR "云朵狸")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Hometown community: shake for peaches, chat, buy hometown goods")
set(CPACK_PACKAGE_CONTACT "云朵狸 developers <dev@yunduoli.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
# The libraries the programs link, as Debian names them (dpkg-shlibdeps), and what they
# load at run time: Qt's plugins (X11, SQLite, SVG icons), the fonts, the voice, the
# keyring's libsecret, espeak-ng (opened by the first spoken prompt); a keyring daemon is
# recommended, not needed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-qpa-plugins, libqt6sql6-sqlite, libqt6svg6, fonts-noto-cjk, libespeak-ng1, espeak-ng-data, libsecret-1-0")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager, dbus-user-session")
include(CPack)
