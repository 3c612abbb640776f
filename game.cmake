# The game in layers, one library per folder:
#   game_core             on stage and platform only
#   game_<screen folder>  on game_core (and on nothing else of the game, nor on the platform)
#   game                  the composition root (root/): binds every screen class; app, tests
#                         and benchmarks link it
#
# A folder's headers are reachable only by targets that link the folder: each library puts a
# directory of its own on the include path holding one link, <folder> -> the folder's sources.
# So "#include "hub/…"" from core/ does not resolve, and the build stops there.

set(GLIMMER_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)

function(glimmer_game_library target folder)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT srcs)
    return()  # a folder without code yet has no target
  endif()
  set(inc ${GLIMMER_INCLUDE_ROOT}/${folder})
  file(MAKE_DIRECTORY ${inc})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${inc}/${folder} SYMBOLIC)
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${inc})
  target_link_libraries(${target} PUBLIC ${ARGN})
  glimmer_warnings(${target})
  # A relative path ("../hub/…") would get round the include path: refuse those too.
  set(stamp ${CMAKE_BINARY_DIR}/layers/${folder}.ok)
  file(GLOB_RECURSE own CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${CMAKE_SOURCE_DIR}/${folder} -DSTAMP=${stamp}
            -P ${CMAKE_SOURCE_DIR}/tools/check_includes.cmake
    DEPENDS ${own} ${CMAKE_SOURCE_DIR}/tools/check_includes.cmake VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()

glimmer_game_library(game_core core stage)
# The platform is core's alone: a screen folder (on game_core only) finds no platform/ header on
# its include path, so "#include "platform/…"" in a screen does not resolve. Its code still links.
target_link_libraries(game_core PRIVATE platform)
target_compile_definitions(game_core PUBLIC GLIMMER_ASSETS="${GLIMMER_ASSETS_DIR}" GLIMMER_GENERATED="${GLIMMER_GENERATED_DIR}")

# The screen folders. A new folder is one more name here (its target appears once it has code)
# and one registration call in root/registry.cpp.
set(GLIMMER_SCREEN_FOLDERS hub grooming care minigames bubbles rewards audio promo)
set(GLIMMER_SCREEN_TARGETS)
foreach(folder ${GLIMMER_SCREEN_FOLDERS})
  glimmer_game_library(game_${folder} ${folder} game_core)
  if(TARGET game_${folder})
    list(APPEND GLIMMER_SCREEN_TARGETS game_${folder})
  endif()
endforeach()

glimmer_game_library(game root game_core ${GLIMMER_SCREEN_TARGETS} platform)
