# Our stand-ins for the vendor kits: one folder per kit, each an interface with a local
# implementation and a test double, chosen at start-up by kits::Kits.
# The speech kit loads espeak-ng when it first speaks; only its header is needed here.
find_path(YD_ESPEAK_INCLUDE_DIR espeak-ng/speak_lib.h REQUIRED)
# The messaging kit talks to its service over a WebSocket and keeps each person's
# store in SQLite.
find_package(Qt6 6.4 REQUIRED COMPONENTS WebSockets Sql)

yd_glob_sources(YD_KITS_SOURCES kits)
list(FILTER YD_KITS_SOURCES EXCLUDE REGEX "kits\\.cmake$")
yd_library(yd_kits SOURCES ${YD_KITS_SOURCES} DEPS yd_platform)
target_include_directories(yd_kits PRIVATE ${YD_ESPEAK_INCLUDE_DIR})
target_link_libraries(yd_kits PRIVATE Qt6::WebSockets Qt6::Sql)
