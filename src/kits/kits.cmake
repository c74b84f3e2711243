# Our stand-ins for the vendor kits: one folder per kit, each an interface with a local
# implementation and a test double, chosen at start-up by kits::Kits.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(ESPEAK_NG IMPORTED_TARGET espeak-ng)
endif()
if(TARGET PkgConfig::ESPEAK_NG)
  set(YD_ESPEAK_TARGET PkgConfig::ESPEAK_NG)
else()
  find_library(YD_ESPEAK_LIBRARY NAMES espeak-ng REQUIRED)
  set(YD_ESPEAK_TARGET ${YD_ESPEAK_LIBRARY})
endif()
find_package(Qt6 6.4 QUIET COMPONENTS Multimedia)
# The messaging kit talks to its service over a WebSocket and keeps each person's
# store in SQLite.
find_package(Qt6 6.4 REQUIRED COMPONENTS WebSockets Sql)

yd_glob_sources(YD_KITS_SOURCES kits)
list(FILTER YD_KITS_SOURCES EXCLUDE REGEX "kits\\.cmake$")
yd_library(yd_kits SOURCES ${YD_KITS_SOURCES} DEPS yd_platform ${YD_ESPEAK_TARGET})
target_link_libraries(yd_kits PRIVATE Qt6::WebSockets Qt6::Sql)
if(TARGET Qt6::Multimedia)
  target_link_libraries(yd_kits PRIVATE Qt6::Multimedia)
  target_compile_definitions(yd_kits PRIVATE YD_HAVE_QT_MULTIMEDIA)
endif()
