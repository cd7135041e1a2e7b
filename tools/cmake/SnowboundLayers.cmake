# Layering, enforced by the compiler.
#
# Each layer sees itself and the layers below it; tests, benchmarks and fuzz
# targets see everything. At configure time every layer gets an include root
# under the build directory holding symlinks to exactly the top-level folders
# it may see, and each target gets only its own layer's root. So for a file in
# engine/ there is no "game/..." to include and the compile fails, while
# includes stay written from the repository top ("engine/core/GameObject.h").
#
# Also loaded by tools/check_layers.cmake (script mode), which needs only the
# two lists and snowbound_visible_folders().

# Layers from the bottom up.
set(SNOWBOUND_LAYERS engine kits game content app)
# Folders whose code may include anything.
set(SNOWBOUND_TOOL_FOLDERS tests bench fuzz)

# The top-level folders that code in `folder` may include.
function(snowbound_visible_folders folder out)
  if(folder IN_LIST SNOWBOUND_TOOL_FOLDERS)
    set(${out} ${SNOWBOUND_LAYERS} ${SNOWBOUND_TOOL_FOLDERS} PARENT_SCOPE)
    return()
  endif()
  list(FIND SNOWBOUND_LAYERS "${folder}" index)
  if(index LESS 0)
    message(FATAL_ERROR "'${folder}' is not a layer (layers: ${SNOWBOUND_LAYERS}; "
                        "see tools/cmake/SnowboundLayers.cmake)")
  endif()
  math(EXPR count "${index} + 1")
  list(SUBLIST SNOWBOUND_LAYERS 0 ${count} visible)
  set(${out} ${visible} PARENT_SCOPE)
endfunction()

# The layer of a directory of the source tree: its top-level folder.
function(snowbound_layer_of_dir dir out)
  file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${dir}")
  string(REGEX REPLACE "/.*" "" top "${rel}")
  if(NOT top IN_LIST SNOWBOUND_LAYERS AND NOT top IN_LIST SNOWBOUND_TOOL_FOLDERS)
    message(FATAL_ERROR "${dir} is in no layer: its top folder '${top}' is not one of "
                        "${SNOWBOUND_LAYERS} ${SNOWBOUND_TOOL_FOLDERS}")
  endif()
  set(${out} ${top} PARENT_SCOPE)
endfunction()

function(snowbound_layer_root layer out)
  set(${out} "${PROJECT_BINARY_DIR}/layers/${layer}" PARENT_SCOPE)
endfunction()

# Makes (or refreshes) one include root per layer. Stale entries are unlinked
# one by one, never removed recursively: they point into the source tree.
function(snowbound_create_layer_roots)
  foreach(layer IN LISTS SNOWBOUND_LAYERS SNOWBOUND_TOOL_FOLDERS)
    snowbound_layer_root(${layer} root)
    snowbound_visible_folders(${layer} visible)
    file(MAKE_DIRECTORY "${root}")
    file(GLOB entries LIST_DIRECTORIES true RELATIVE "${root}" "${root}/*")
    foreach(entry IN LISTS entries)
      if(NOT entry IN_LIST visible)
        file(REMOVE "${root}/${entry}")
      endif()
    endforeach()
    foreach(folder IN LISTS visible)
      if(EXISTS "${PROJECT_SOURCE_DIR}/${folder}")
        file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
      endif()
    endforeach()
  endforeach()
endfunction()

# Gives a target its layer's include root (the layer of the folder that
# defines it, unless LAYER names another) and records it for the checks.
# The root is private: a target never passes its view on to its users.
function(snowbound_use_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LAYER" "")
  if(NOT arg_LAYER)
    get_target_property(dir ${target} SOURCE_DIR)
    snowbound_layer_of_dir("${dir}" arg_LAYER)
  endif()
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    snowbound_layer_root(${arg_LAYER} root)
    target_include_directories(${target} PRIVATE "${root}")
  endif()
  set_property(TARGET ${target} PROPERTY SNOWBOUND_LAYER ${arg_LAYER})
  set_property(GLOBAL APPEND PROPERTY SNOWBOUND_TARGETS ${target})
  if(type STREQUAL "STATIC_LIBRARY")
    set_property(GLOBAL APPEND PROPERTY SNOWBOUND_LIBRARIES_${arg_LAYER} ${target})
  endif()
endfunction()

# One folder, one static library over every .cpp in it (new files are picked
# up at the next build). EXCLUDE names files of the folder built elsewhere.
function(snowbound_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "EXCLUDE")
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(file IN LISTS arg_EXCLUDE)
    list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
  endforeach()
  if(NOT sources)
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    message(FATAL_ERROR "${rel}/: library ${name} has no .cpp file")
  endif()
  add_library(${name} STATIC ${sources})
  snowbound_use_layer(${name})
endfunction()

# The targets a target links with, directly or through its dependencies'
# public links; aliases resolved, link-only (private) entries of dependencies
# left out.
function(snowbound_link_closure target out)
  set(seen "")
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(pending ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(pending ${target} LINK_LIBRARIES)
  endif()
  if(NOT pending)
    set(pending "")
  endif()
  list(LENGTH pending left)
  while(left GREATER 0)
    list(POP_FRONT pending item)
    list(LENGTH pending left)
    if(NOT TARGET "${item}")
      continue()
    endif()
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      set(item ${aliased})
    endif()
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(next ${item} INTERFACE_LINK_LIBRARIES)
    if(next)
      list(FILTER next EXCLUDE REGEX "^\\$<LINK_ONLY:")
      list(APPEND pending ${next})
      list(LENGTH pending left)
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Run once every target is defined:
# - no target links a library of a layer it may not see;
# - every .cpp of the layers and tests is built by some target, or left out
#   on purpose (snowbound_leave_out) with an optional part (a new folder
#   without a CMakeLists.txt would otherwise be silently left out);
# - writes the manifest tools/check_layers.cmake reads: each library's layer,
#   folders and link closure.
# Marks the .cpp files matching `globs` as left out of this configuration on
# purpose (an optional part whose packages are missing), so the check above
# does not ask for a target to build them.
function(snowbound_leave_out)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARGN})
  set_property(GLOBAL APPEND PROPERTY SNOWBOUND_LEFT_OUT_SOURCES ${sources})
endfunction()

function(snowbound_check_targets)
  get_property(targets GLOBAL PROPERTY SNOWBOUND_TARGETS)
  set(problems "")
  set(built "")
  set(manifest "# Written by snowbound_check_targets() at configure time.\n")
  set(libraries "")
  foreach(target IN LISTS targets)
    get_target_property(layer ${target} SNOWBOUND_LAYER)
    snowbound_visible_folders(${layer} visible)
    snowbound_link_closure(${target} closure)
    foreach(dep IN LISTS closure)
      get_target_property(dep_layer ${dep} SNOWBOUND_LAYER)
      if(dep_layer AND NOT dep_layer IN_LIST visible)
        string(APPEND problems "  ${target} (${layer}/) links ${dep} (${dep_layer}/), "
                               "a layer ${layer}/ may not depend on\n")
      endif()
    endforeach()

    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(folders "")
    foreach(src IN LISTS sources)
      cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY "${dir}" NORMALIZE)
      list(APPEND built "${src}")
      cmake_path(GET src PARENT_PATH folder)
      file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${folder}")
      list(APPEND folders "${folder}")
    endforeach()
    if(type STREQUAL "STATIC_LIBRARY" AND layer IN_LIST SNOWBOUND_LAYERS)
      list(REMOVE_DUPLICATES folders)
      list(APPEND libraries ${target})
      string(APPEND manifest "set(LIB_${target}_FOLDERS ${folders})\n"
                             "set(LIB_${target}_LINKS ${closure})\n")
    endif()
  endforeach()

  set(globs "")
  foreach(folder IN LISTS SNOWBOUND_LAYERS ITEMS tests)
    list(APPEND globs "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
  endforeach()
  if(SNOWBOUND_BENCH)
    list(APPEND globs "${PROJECT_SOURCE_DIR}/bench/*.cpp")
  endif()
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS ${globs})
  # Sources of optional parts this configuration leaves out, on purpose.
  get_property(left_out GLOBAL PROPERTY SNOWBOUND_LEFT_OUT_SOURCES)
  foreach(src IN LISTS all_sources)
    if(NOT src IN_LIST built AND NOT src IN_LIST left_out)
      file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${src}")
      if(rel MATCHES "^tests/")
        string(APPEND problems "  ${rel} is in no test executable: test sources end in "
                               "Test.cpp, helpers live in headers\n")
      else()
        string(APPEND problems "  ${rel} is built by no target: its folder needs a "
                               "CMakeLists.txt\n")
      endif()
    endif()
  endforeach()

  if(problems)
    message(FATAL_ERROR "Build layout:\n${problems}")
  endif()
  string(APPEND manifest "set(SNOWBOUND_LIBRARIES ${libraries})\n")
  file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/layers/manifest.cmake" CONTENT "${manifest}" @ONLY)
endfunction()
