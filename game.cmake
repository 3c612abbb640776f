# The game code: one library built from the game's folders.
file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/core/*.cpp ${CMAKE_SOURCE_DIR}/hub/*.cpp ${CMAKE_SOURCE_DIR}/grooming/*.cpp
  ${CMAKE_SOURCE_DIR}/care/*.cpp ${CMAKE_SOURCE_DIR}/minigames/*.cpp ${CMAKE_SOURCE_DIR}/rewards/*.cpp
  ${CMAKE_SOURCE_DIR}/audio/*.cpp ${CMAKE_SOURCE_DIR}/promo/*.cpp)
add_library(game STATIC ${GAME_SOURCES})
target_include_directories(game PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(game PUBLIC platform stage)
target_compile_definitions(game PUBLIC GLIMMER_ASSETS="${GLIMMER_ASSETS_DIR}" GLIMMER_GENERATED="${GLIMMER_GENERATED_DIR}")
glimmer_warnings(game)
