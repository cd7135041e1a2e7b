# Checks the include lines of the tree against the layers, and each library's
# link line against the folders it includes:
#
#   cmake -DSOURCE_DIR=<tree> [-DMANIFEST=<build>/layers/manifest.cmake] -P check_layers.cmake
#
# - a file may include (with "" or <>) only headers of the top-level folders
#   its layer sees, written from the repository top: no "../" climbing out;
# - with MANIFEST (written at configure time): when a library's folder
#   includes a header of another library's folder, the library links it,
#   directly or through a public dependency; and links go one way: no two
#   libraries link each other, directly or through others.
# Lists every problem with its file and line, and fails if there is one.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/cmake/SnowboundLayers.cmake")

if(NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "check_layers: SOURCE_DIR '${SOURCE_DIR}' is not a directory")
endif()
set(folders ${SNOWBOUND_LAYERS} ${SNOWBOUND_TOOL_FOLDERS})
set(patterns *.h *.hpp *.inl *.cpp)
set(include_regex "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")

# The included paths of a file, one per include line, in order.
function(read_includes file out)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
  set(paths "")
  foreach(line IN LISTS lines)
    if(line MATCHES "${include_regex}")
      list(APPEND paths "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out} ${paths} PARENT_SCOPE)
endfunction()

# "file:line" of the first line including `path` (only looked up for problems).
function(where file rel path out)
  file(STRINGS "${file}" lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "${include_regex}" AND CMAKE_MATCH_1 STREQUAL path)
      set(${out} "${rel}:${number}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "${rel}" PARENT_SCOPE)
endfunction()

set(problems "")
set(checked 0)
foreach(folder IN LISTS folders)
  if(NOT IS_DIRECTORY "${SOURCE_DIR}/${folder}")
    continue()
  endif()
  snowbound_visible_folders(${folder} visible)
  list(TRANSFORM patterns PREPEND "${SOURCE_DIR}/${folder}/" OUTPUT_VARIABLE globs)
  file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" ${globs})
  list(SORT files)
  foreach(rel IN LISTS files)
    math(EXPR checked "${checked} + 1")
    read_includes("${SOURCE_DIR}/${rel}" paths)
    foreach(path IN LISTS paths)
      if(path MATCHES "(^|/)\\.\\.(/|$)")
        where("${SOURCE_DIR}/${rel}" "${rel}" "${path}" at)
        string(APPEND problems "  ${at}: includes \"${path}\": write includes from the "
                               "repository top, without \"..\"\n")
        continue()
      endif()
      string(REGEX MATCH "^[^/]+/" top "${path}")
      string(REGEX REPLACE "/$" "" top "${top}")
      if(top IN_LIST folders AND NOT top IN_LIST visible)
        where("${SOURCE_DIR}/${rel}" "${rel}" "${path}" at)
        list(JOIN visible "/, " may)
        string(APPEND problems "  ${at}: includes \"${path}\", but ${folder}/ may include "
                               "only ${may}/\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(MANIFEST)
  include("${MANIFEST}")
  # The library that builds each folder.
  foreach(lib IN LISTS SNOWBOUND_LIBRARIES)
    foreach(folder IN LISTS LIB_${lib}_FOLDERS)
      set(owner_${folder} ${lib})
    endforeach()
  endforeach()
  foreach(lib IN LISTS SNOWBOUND_LIBRARIES)
    foreach(folder IN LISTS LIB_${lib}_FOLDERS)
      list(TRANSFORM patterns PREPEND "${SOURCE_DIR}/${folder}/" OUTPUT_VARIABLE globs)
      file(GLOB files RELATIVE "${SOURCE_DIR}" ${globs})
      list(SORT files)
      foreach(rel IN LISTS files)
        read_includes("${SOURCE_DIR}/${rel}" paths)
        foreach(path IN LISTS paths)
          string(REGEX REPLACE "/[^/]*$" "" dir "${path}")
          set(owner "${owner_${dir}}")
          if(owner AND NOT owner STREQUAL lib AND NOT owner IN_LIST LIB_${lib}_LINKS)
            where("${SOURCE_DIR}/${rel}" "${rel}" "${path}" at)
            string(APPEND problems "  ${at}: includes \"${path}\", but ${lib} does not link "
                                   "${owner}\n")
          endif()
        endforeach()
      endforeach()
    endforeach()
  endforeach()
  # With the include rule above, this keeps includes between libraries one way too.
  foreach(lib IN LISTS SNOWBOUND_LIBRARIES)
    foreach(dep IN LISTS LIB_${lib}_LINKS)
      if(dep IN_LIST SNOWBOUND_LIBRARIES AND lib STRLESS dep AND lib IN_LIST LIB_${dep}_LINKS)
        string(APPEND problems "  ${lib} and ${dep} link each other: links between "
                               "libraries go one way\n")
      endif()
    endforeach()
  endforeach()
endif()

if(problems)
  message(FATAL_ERROR "check_layers: include lines break the layering:\n${problems}")
endif()
message(STATUS "check_layers: ${checked} files, include lines and link lines agree with the layers")
