# Every sound of the game is generated from our own scores and synthesis
# descriptions in assets/sounds by tools/sounds/generate.py.
find_program(GLIMMER_PYTHON3 python3 REQUIRED)
foreach(tool fluidsynth sox oggenc oggdec)
  string(TOUPPER ${tool} var)
  find_program(GLIMMER_${var} ${tool} REQUIRED)
endforeach()

set(GLIMMER_SOUND_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/sounds)
set(GLIMMER_SOUND_TOOLS ${CMAKE_SOURCE_DIR}/tools/sounds)
set(GLIMMER_SOUNDS_DIR ${GLIMMER_GENERATED_DIR}/sounds)

# The list of outputs comes from the sound list itself, so a new entry there
# re-runs configure and becomes a new output.
set(manifest ${GLIMMER_SOUND_SOURCES}/sounds.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest})
file(READ ${manifest} manifest_json)
string(JSON sound_count LENGTH "${manifest_json}" sounds)
math(EXPR last_sound "${sound_count} - 1")
set(GLIMMER_SOUND_FILES "")
foreach(i RANGE ${last_sound})
  string(JSON name GET "${manifest_json}" sounds ${i} name)
  list(APPEND GLIMMER_SOUND_FILES ${GLIMMER_SOUNDS_DIR}/${name}.ogg)
endforeach()

file(GLOB_RECURSE sound_inputs CONFIGURE_DEPENDS
  ${GLIMMER_SOUND_SOURCES}/*.json ${GLIMMER_SOUND_TOOLS}/*.py)

add_custom_command(
  OUTPUT ${GLIMMER_SOUND_FILES}
  COMMAND ${GLIMMER_PYTHON3} ${GLIMMER_SOUND_TOOLS}/generate.py
          --src ${GLIMMER_SOUND_SOURCES} --out ${GLIMMER_SOUNDS_DIR} --jobs 4
  DEPENDS ${sound_inputs}
  COMMENT "Generating ${sound_count} sounds"
  VERBATIM)
add_custom_target(sounds ALL DEPENDS ${GLIMMER_SOUND_FILES})
