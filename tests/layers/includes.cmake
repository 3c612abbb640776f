# Compiles one line with the include path a folder's library is given, and checks the result:
#   OK    a header the folder may use (core/data.h from core) compiles
#   DENY  a header of a folder above it must not resolve
# Run as: cmake -DWORK=dir -DCXX=… -DFLAGS="-I…;-I…" -DOK=core/data.h -DDENY="hub/activity_map.h;…" -P includes.cmake
set(dir ${WORK})
file(MAKE_DIRECTORY ${dir})
function(probe header outvar errvar)
  file(WRITE ${dir}/probe.cpp "#include \"${header}\"\n")
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only ${FLAGS} ${dir}/probe.cpp
                  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  set(${outvar} ${rc} PARENT_SCOPE)
  set(${errvar} "${err}" PARENT_SCOPE)
endfunction()
probe(${OK} rc err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OK} should compile with this include path:\n${err}")
endif()
foreach(h ${DENY})
  probe(${h} rc err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${h} resolved: the layer is open")
  endif()
  if(NOT err MATCHES "No such file")
    message(FATAL_ERROR "${h} failed for another reason:\n${err}")
  endif()
endforeach()
