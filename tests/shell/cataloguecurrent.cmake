# The English catalogue is up to date with the sources: lupdate over a copy of
# translations/kestacan_en.ts changes nothing (no text missing, none left over).
# Run by ctest with LUPDATE, GENERATOR (Qt's GenerateLUpdateProject.cmake),
# PROJECT_IN (the lupdate project CMake wrote), TS and WORK (a scratch folder).
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -DIN_FILE=${PROJECT_IN} -DOUT_FILE=${WORK}/project.json -P ${GENERATOR}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the lupdate project could not be made")
endif()
configure_file(${TS} ${WORK}/check.ts COPYONLY)
execute_process(COMMAND ${LUPDATE} -project ${WORK}/project.json -no-obsolete -locations none -ts ${WORK}/check.ts
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "lupdate failed: ${out}")
endif()
file(READ ${TS} before)
file(READ ${WORK}/check.ts after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "translations/kestacan_en.ts is not up to date with the sources: run "
                      "cmake --build build --target update_translations and translate the new texts.\n${out}")
endif()
