# Flags every target of ours gets: warnings as errors, optional sanitizers.
add_library(yd_options INTERFACE)
target_compile_options(yd_options INTERFACE -Wall -Wextra)
if(NOT YD_BUILD_FUZZ)
  # The fuzz build uses clang, whose extra warnings are not the gate.
  target_compile_options(yd_options INTERFACE -Werror)
endif()
target_compile_definitions(yd_options INTERFACE QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
if(YD_SANITIZE)
  target_compile_options(yd_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(yd_options INTERFACE -fsanitize=address,undefined)
endif()

set(YD_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)

# The common Qt and std headers, precompiled once per target.
set(YD_PCH_HEADERS
  <QObject> <QString> <QStringList> <QByteArray> <QVariant> <QHash> <QMap> <QList>
  <QJsonDocument> <QJsonObject> <QJsonArray> <QJsonValue> <QPointer> <QUrl> <QDateTime>
  <functional> <memory> <vector> <optional> <utility> <algorithm>)

# yd_library(name SOURCES ... DEPS ...): a static library of the app; includes are
# written from src/ ("core/net/Httphelper.h").
function(yd_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE yd_options)
  target_include_directories(${name} PUBLIC ${YD_SOURCE_ROOT})
  target_precompile_headers(${name} PRIVATE ${YD_PCH_HEADERS})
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
