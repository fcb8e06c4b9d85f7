# A library is every .cpp below its folder; areas add files without touching the build.
# With no sources yet it is an interface library, so dependants link it all the same.
function(velvorn_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC_LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS})
    velvorn_autogen_tracks_sources(${name})
    velvorn_unity_by_folder(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_LIBS})
  endif()
endfunction()

# With Ninja, automoc's dependency file lists only the files it saw last time, so a header
# that a glob picks up later would never be moc'ed in an existing build folder. When the
# source list changes, the autogen stamp is dropped so that automoc runs again.
function(velvorn_autogen_tracks_sources target)
  get_target_property(sources ${target} SOURCES)
  list(SORT sources)
  string(JOIN "\n" content ${sources})
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  set(previous "")
  if(EXISTS ${list_file})
    file(READ ${list_file} previous)
  endif()
  if(NOT previous STREQUAL content)
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    file(WRITE ${list_file} "${content}")
  endif()
endfunction()

# Makes linking `forbidden` into `target`, directly or through any library it links, an
# error of the configuration: a layer that must not use the window stays without it. The
# check runs once every directory is read, so later links are seen too.
function(velvorn_forbid_link target forbidden)
  # A deferred call reads its arguments when it runs: pass the values, not the names.
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]]
                 CALL _velvorn_check_forbidden_link [[${target}]] [[${forbidden}]])")
endfunction()

function(_velvorn_check_forbidden_link target forbidden)
  set(pending ${target})
  set(seen)
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(current STREQUAL forbidden)
      message(FATAL_ERROR "${target} must not link ${forbidden}")
    endif()
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      list(APPEND pending ${aliased})
    endif()
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libs ${current} ${property})
      if(libs)
        foreach(lib IN LISTS libs)
          string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
          if(NOT lib MATCHES "^\\$<")
            list(APPEND pending ${lib})
          endif()
        endforeach()
      endif()
    endforeach()
  endwhile()
endfunction()

# Most of a clean build is spent instantiating the same Qt, QCoro and GoogleTest templates
# in file after file. With VELVORN_UNITY_BUILD the .cpp files of one folder are compiled
# together as one unit, so that work is done once per folder. Grouping by folder keeps the
# units stable when files come and go elsewhere. Names at file scope (anonymous namespaces,
# static functions and constants) must then differ between the files of one folder. A file
# that repeats a neighbour's name is compiled on its own with velvorn_compile_alone(), a
# whole target with set_target_properties(<target> PROPERTIES UNITY_BUILD OFF), and
# -DVELVORN_UNITY_BUILD=OFF turns it off for a build folder. Files with their own compile
# definitions are compiled on their own by CMake anyway.
function(velvorn_unity_by_folder target)
  if(NOT VELVORN_UNITY_BUILD)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE absolute)
    cmake_path(GET absolute PARENT_PATH folder)
    file(RELATIVE_PATH group ${source_dir} ${folder})
    if(group STREQUAL "")
      set(group "top")
    endif()
    string(MAKE_C_IDENTIFIER "${group}" group)
    set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${group})
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # GCC takes an included .cpp for a header and then warns when a type with linkage (a
  # coroutine frame, say) holds one from the file's anonymous namespace. Inside a unit of
  # .cpp files that is no fault; a build with VELVORN_UNITY_BUILD=OFF still reports it.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# The headers nearly every file of a layer includes, parsed once per target
# (VELVORN_PRECOMPILED_HEADERS). Worth it where a target has many units; a target compiled
# as one or two units gains nothing from it.
set(VELVORN_CORE_PCH_HEADERS
    <QByteArray> <QJsonArray> <QJsonDocument> <QJsonObject> <QJsonValue> <QObject>
    <QString> <QStringList> <QTimer> <QUuid> <QCoroTask>
    <algorithm> <chrono> <cstdint> <functional> <map> <memory> <optional> <vector>)
set(VELVORN_WIDGETS_PCH_HEADERS ${VELVORN_CORE_PCH_HEADERS}
    <QCheckBox> <QColor> <QComboBox> <QHBoxLayout> <QLabel> <QLineEdit> <QPainter>
    <QPointer> <QVBoxLayout> <QWidget>)
set(VELVORN_TEST_CORE_PCH_HEADERS ${VELVORN_CORE_PCH_HEADERS}
    <QTest> <gmock/gmock.h> <gtest/gtest.h>)
set(VELVORN_TEST_PCH_HEADERS ${VELVORN_WIDGETS_PCH_HEADERS}
    <QTest> <gmock/gmock.h> <gtest/gtest.h>)

function(velvorn_precompile target)
  if(VELVORN_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# Keeps files out of their folder's unit (see velvorn_unity_by_folder); paths are relative
# to the calling list file.
function(velvorn_compile_alone target)
  foreach(file IN LISTS ARGN)
    set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/${file} TARGET_DIRECTORY ${target}
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()
