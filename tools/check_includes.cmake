# Fails when a source of FOLDER includes a file by a relative path out of its folder
# ("../x/y.h"): a folder reaches another only through the include path its library is given.
file(GLOB_RECURSE files ${FOLDER}/*.cpp ${FOLDER}/*.h)
set(bad "")
foreach(f ${files})
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\./")
  foreach(l ${lines})
    string(APPEND bad "\n  ${f}: ${l}")
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "includes out of the folder by a relative path:${bad}")
endif()
file(WRITE ${STAMP} "")
