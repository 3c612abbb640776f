cmake_minimum_required(VERSION 3.25)
# Takes the listing's screenshots: runs GAME's driver with SCRIPT (SHOTS_DIR replaced by OUT) on a
# fresh data folder.
file(MAKE_DIRECTORY ${OUT})
string(RANDOM LENGTH 8 tag)
set(data ${OUT}/../.shots-${tag})
file(READ ${SCRIPT} commands)
string(REPLACE "SHOTS_DIR" "${OUT}" commands "${commands}")
file(WRITE ${data}/commands.jsonl "${commands}")
execute_process(COMMAND ${GAME} --headless --drive --data-dir ${data} --seed 7
  INPUT_FILE ${data}/commands.jsonl OUTPUT_VARIABLE answers ERROR_QUIET RESULT_VARIABLE rc)
file(REMOVE_RECURSE ${data})
if(NOT rc EQUAL 0 OR answers MATCHES "\"ok\":false")
  message(FATAL_ERROR "screenshots: the game did not take them (${rc}):\n${answers}")
endif()
message(STATUS "Screenshots: ${OUT}")
