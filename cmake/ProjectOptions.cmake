# Flags every target of ours gets: warnings as errors, optional sanitizers.
add_library(yd_options INTERFACE)
target_compile_options(yd_options INTERFACE -Wall -Wextra)
if(NOT YD_BUILD_FUZZ)
  # The fuzz build uses clang, whose extra warnings are not the gate.
  target_compile_options(yd_options INTERFACE -Werror)
endif()
target_compile_definitions(yd_options INTERFACE QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
if(YD_SANITIZE)
  # GCC's flow analysis sees through the sanitizers' checks and warns on sound code.
  target_compile_options(yd_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -Wno-maybe-uninitialized)
  target_link_options(yd_options INTERFACE -fsanitize=address,undefined)
endif()
if(YD_SANITIZE_THREAD)
  target_compile_options(yd_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer
    -Wno-maybe-uninitialized -Wno-tsan)
  target_link_options(yd_options INTERFACE -fsanitize=thread)
endif()

# Debug information costs most of the object size and link time; CI asks for less.
set(YD_DEBUG_INFO "full" CACHE STRING "Debug information: full, lines or none")
set_property(CACHE YD_DEBUG_INFO PROPERTY STRINGS full lines none)
if(YD_DEBUG_INFO STREQUAL "lines")
  string(REGEX REPLACE "(^| )-g( |$)" " -g1 " CMAKE_CXX_FLAGS_RELWITHDEBINFO "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
  string(REGEX REPLACE "(^| )-g( |$)" " -g1 " CMAKE_CXX_FLAGS_DEBUG "${CMAKE_CXX_FLAGS_DEBUG}")
elseif(YD_DEBUG_INFO STREQUAL "none")
  string(REGEX REPLACE "(^| )-g( |$)" " " CMAKE_CXX_FLAGS_RELWITHDEBINFO "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
  string(REGEX REPLACE "(^| )-g( |$)" " " CMAKE_CXX_FLAGS_DEBUG "${CMAKE_CXX_FLAGS_DEBUG}")
endif()

# A faster linker when the machine has one.
if(NOT YD_BUILD_FUZZ)
  find_program(YD_LLD ld.lld)
  if(YD_LLD)
    add_link_options(-fuse-ld=lld)
    # The static initialisers together and the cold code apart, as GNU ld lays them out:
    # start-up then touches fewer pages of the program.
    add_link_options(-Wl,-z,keep-text-section-prefix)
    # A section for every function, so the program's link can put the ones start-up runs
    # side by side (cmake/startup-order.txt, yd_startup_order).
    target_compile_options(yd_options INTERFACE -ffunction-sections)
  endif()
endif()

# yd_startup_order(target): lays the target's functions that run up to the first frame
# together at the front of its code, so start-up touches a few pages of it instead of most.
# A list that is stale (scripts/make-startup-order.sh writes it) costs only speed: names
# it does not find are passed over in silence.
function(yd_startup_order target)
  if(YD_LLD AND NOT YD_BUILD_FUZZ)
    set(list ${PROJECT_SOURCE_DIR}/cmake/startup-order.txt)
    target_link_options(${target} PRIVATE LINKER:--symbol-ordering-file=${list} LINKER:--no-warn-symbol-ordering)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${list})
  endif()
endfunction()

set(YD_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)

# A cold build compiles each target's sources in batches (unity build): the Qt headers
# are parsed once a batch instead of once a file, which is most of a file's cost.
option(YD_UNITY "Compile each target's sources in batches" ON)
if(YD_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
endif()

# The common Qt (widgets included) and std headers, precompiled once and shared by every
# library of ours; the tests share a second one that adds GoogleTest. Loading a header of
# some 200 MB costs each file more system time than it saves in parsing once the sources
# come in batches, so a unity build goes without.
set(YD_PCH_HEADERS
  <QObject> <QString> <QStringList> <QByteArray> <QVariant> <QHash> <QMap> <QList>
  <QJsonDocument> <QJsonObject> <QJsonArray> <QJsonValue> <QPointer> <QUrl> <QDateTime>
  <QWidget> <QLabel> <QPushButton> <QPainter> <QVBoxLayout> <QHBoxLayout>
  <QPixmap> <QImage> <QColor> <QFont> <QEvent> <QTimer>
  <functional> <memory> <vector> <optional> <utility> <algorithm>)

if(NOT YD_BUILD_FUZZ AND NOT YD_UNITY)
  add_library(yd_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(yd_pch PUBLIC Qt6::Widgets Qt6::Network PRIVATE yd_options)
  target_precompile_headers(yd_pch PRIVATE ${YD_PCH_HEADERS})
endif()

# yd_library(name SOURCES ... DEPS ...): a static library of the app; includes are
# written from src/ ("core/net/Httphelper.h").
function(yd_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE yd_options)
  target_include_directories(${name} PUBLIC ${YD_SOURCE_ROOT})
  if(TARGET yd_pch)
    target_precompile_headers(${name} REUSE_FROM yd_pch)
  endif()
endfunction()

# yd_sources(var dir): every .cpp/.h below dir, so new files need no CMake edit.
function(yd_glob_sources var)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    list(APPEND result ${found})
  endforeach()
  set(${var} ${result} PARENT_SCOPE)
endfunction()

# yd_resources(target dir [name]): the pictures, sounds and pages below dir, by their path
# under it (dir/images/x.svg is ":/images/x.svg"), carried by the target itself. A target
# with several such folders names each (by default <target>_resources).
function(yd_resources target dir)
  set(name ${target}_resources)
  if(ARGC GREATER 2)
    set(name ${ARGV2})
  endif()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/*)
  list(FILTER files EXCLUDE REGEX "/\\.gitkeep$")
  if(files)
    qt_add_resources(${target} "${name}" PREFIX "/" BASE ${dir} FILES ${files})
  endif()
endfunction()
