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

# What a Debian package owes its user: the manual pages of the launcher and the stand-in,
# the copyright file and the changelog, compressed as Debian does (gzip -9n).
set(YD_PACKAGE_DIR ${PROJECT_SOURCE_DIR}/resources/package)
configure_file(${YD_PACKAGE_DIR}/changelog.in ${PROJECT_BINARY_DIR}/package/changelog @ONLY)
set(YD_PACKAGE_GZ)
foreach(source IN ITEMS ${YD_PACKAGE_DIR}/yunduoli.1 ${YD_PACKAGE_DIR}/yunduoli-server.1
                        ${PROJECT_BINARY_DIR}/package/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/package/${name}.gz
    COMMAND gzip -9n -c ${source} > ${PROJECT_BINARY_DIR}/package/${name}.gz
    DEPENDS ${source} VERBATIM)
  list(APPEND YD_PACKAGE_GZ ${PROJECT_BINARY_DIR}/package/${name}.gz)
endforeach()
add_custom_target(yd_package_docs ALL DEPENDS ${YD_PACKAGE_GZ})
install(FILES ${PROJECT_BINARY_DIR}/package/yunduoli.1.gz ${PROJECT_BINARY_DIR}/package/yunduoli-server.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${YD_PACKAGE_DIR}/copyright ${PROJECT_BINARY_DIR}/package/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME yunduoli)
set(CPACK_PACKAGE_VENDOR "云朵狸")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Hometown community: shake for peaches, chat, buy hometown goods")
# The long description under the summary, which CPack puts first.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "云朵狸 is a community program for people who follow their hometown and
neighbourhood, in a phone-sized window: shake to find merchants' treasure
boxes that pay out peaches, follow communities and post in them, chat with
friends and groups, buy hometown goods, join group-buys and read classifieds.
.
The package holds the desktop program and a local stand-in for its service,
which the launcher starts with the user's data: nothing leaves the machine,
no real payment, SMS, message or share happens.")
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
