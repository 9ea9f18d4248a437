# cmake -DBUILD_DIR= -DWORK_DIR= -DVERSION= -DAPP= -DCLI= -DSIM= -P tst_install.cmake
# 1. kestacan, kestacan-cli and kestacan-sim print "NAME VERSION" for --version.
# 2. An install to a prefix that udev does not read says where the rule went
#    and where udev looks; an install to /usr (staged with DESTDIR) says
#    nothing of it and puts the rule where udev reads it.

set(failures 0)
macro(fail message)
  message(SEND_ERROR "${message}")
  math(EXPR failures "${failures} + 1")
endmacro()

foreach(program IN ITEMS "${APP}" "${CLI}" "${SIM}")
  get_filename_component(name "${program}" NAME)
  execute_process(COMMAND "${program}" --version RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "${name} ${VERSION}")
    fail("${name} --version: exit ${rc}, printed \"${out}\" (${err}), not \"${name} ${VERSION}\"")
  endif()
endforeach()

set(installed
  bin/kestacan bin/kestacan-cli bin/kestacan-sim
  lib/udev/rules.d/60-kestacan.rules
  share/applications/kestacan.desktop
  share/icons/hicolor/256x256/apps/kestacan.png
  share/icons/hicolor/scalable/apps/kestacan.svg
  share/man/man1/kestacan.1.gz share/man/man1/kestacan-cli.1.gz share/man/man1/kestacan-sim.1.gz
  share/doc/kestacan/copyright share/doc/kestacan/changelog.gz)

function(install_to prefix root)
  execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    fail("cmake --install --prefix ${prefix} failed: ${err}")
  endif()
  foreach(f IN LISTS installed)
    if(NOT EXISTS "${root}/${f}")
      fail("${root}/${f} was not installed")
    endif()
  endforeach()
  set(failures ${failures} PARENT_SCOPE)
  set(said "${out}${err}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")

# A prefix of one's own: the rule goes below it, and the install says so.
set(prefix "${WORK_DIR}/local")
install_to("${prefix}" "${prefix}")
foreach(text IN ITEMS "went to ${prefix}/lib/udev/rules.d/60-kestacan.rules"
                      "udev reads rules only from /etc/udev/rules.d and /usr/lib/udev/rules.d")
  string(FIND "${said}" "${text}" at)
  if(at EQUAL -1)
    fail("an install to ${prefix} did not say \"${text}\":\n${said}")
  endif()
endforeach()

# The system prefix, staged: the rule is where udev reads it, without a word.
set(ENV{DESTDIR} "${WORK_DIR}/stage")
install_to(/usr "${WORK_DIR}/stage/usr")
unset(ENV{DESTDIR})
string(FIND "${said}" "udev reads" at)
if(NOT at EQUAL -1)
  fail("an install to /usr warned about the rule:\n${said}")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} check(s) failed")
endif()
message(STATUS "tst_install: all checks passed")
