# Every catalogue in translations/ is up to date with the sources: lupdate over
# a copy of it changes nothing (no text missing, none left over).
# Run by ctest with LUPDATE, GENERATOR (Qt's GenerateLUpdateProject.cmake),
# PROJECT_IN (the lupdate project CMake wrote), TS_DIR (translations/) and
# WORK (a scratch folder).
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -DIN_FILE=${PROJECT_IN} -DOUT_FILE=${WORK}/project.json -P ${GENERATOR}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the lupdate project could not be made")
endif()
file(GLOB catalogues ${TS_DIR}/kestacan_*.ts)
if(NOT catalogues)
  message(FATAL_ERROR "no catalogue in ${TS_DIR}")
endif()
foreach(TS IN LISTS catalogues)
  get_filename_component(name ${TS} NAME)
  configure_file(${TS} ${WORK}/${name} COPYONLY)
  execute_process(COMMAND ${LUPDATE} -project ${WORK}/project.json -no-obsolete -locations none -ts ${WORK}/${name}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "lupdate failed: ${out}")
  endif()
  file(READ ${TS} before)
  file(READ ${WORK}/${name} after)
  if(NOT before STREQUAL after)
    message(FATAL_ERROR "translations/${name} is not up to date with the sources: run "
                        "cmake --build build --target update_translations and translate the new texts.\n${out}")
  endif()
endforeach()
