# What an installed KestaCAN has besides its three programs (each program's
# CMakeLists installs the program): the udev rule for the adapters, the
# desktop entry and icons, a manual page for each program, and the copyright
# and changelog files of the Debian package.

set(KESTA_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)
# The package's maintainer, in its control file, changelog and copyright file.
set(KESTA_PACKAGE_MAINTAINER "KestaCAN developers <dev@kestacan.example>" CACHE STRING
  "Maintainer of the Debian package: Name <address>")

# Dates in the changelog and the manual pages: SOURCE_DATE_EPOCH when set, else
# the time of the last commit, so that a build of one commit is the same file
# every time.
set(_kesta_epoch_from_git OFF)
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE _kesta_commit_time
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _kesta_git_rc)
    if(_kesta_git_rc EQUAL 0 AND _kesta_commit_time MATCHES "^[0-9]+$")
      set(ENV{SOURCE_DATE_EPOCH} ${_kesta_commit_time})
      set(_kesta_epoch_from_git ON)
    endif()
  endif()
endif()
string(TIMESTAMP KESTA_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP KESTA_RELEASE_TIME "%a, %d %b %Y %H:%M:%S +0000" UTC)
if(_kesta_epoch_from_git)
  unset(ENV{SOURCE_DATE_EPOCH})
endif()

# udev reads its rules from /etc/udev/rules.d and /usr/lib/udev/rules.d
# (/lib/udev/rules.d on systems where /lib is not /usr/lib): the rule lands
# there with the prefix /usr (the package) or /. With any other prefix the
# install says where the rule went and what to do with it.
install(FILES ${KESTA_DIST_DIR}/60-kestacan.rules DESTINATION lib/udev/rules.d)
install(CODE [[
  cmake_path(SET _kesta_rules_dir NORMALIZE "${CMAKE_INSTALL_PREFIX}/lib/udev/rules.d")
  if(NOT _kesta_rules_dir MATCHES "^/(usr/)?lib/udev/rules\\.d/?$")
    message(NOTICE
      "\nThe udev rule for the USB-CAN adapters went to $ENV{DESTDIR}${_kesta_rules_dir}/60-kestacan.rules.\n"
      "udev reads rules only from /etc/udev/rules.d and /usr/lib/udev/rules.d, so it does not see it there.\n"
      "To let the user open the adapters' ports, copy it and reload udev:\n"
      "  sudo cp ${_kesta_rules_dir}/60-kestacan.rules /etc/udev/rules.d/\n"
      "  sudo udevadm control --reload-rules && sudo udevadm trigger --subsystem-match=tty --action=add\n"
      "or install with --prefix /usr, or add the user to the dialout group.\n")
  endif()
]])

install(FILES ${KESTA_DIST_DIR}/kestacan.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KESTA_DIST_DIR}/kestacan.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${KESTA_DIST_DIR}/kestacan.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Manual pages and the changelog carry the project version and are installed
# compressed with gzip -9n (no name or time stamp in the file).
find_program(KESTA_GZIP gzip REQUIRED)
set(_kesta_gz_files)
function(kesta_gzipped_copy source name)
  set(plain ${PROJECT_BINARY_DIR}/dist/${name})
  configure_file(${source} ${plain}.in-build @ONLY)
  add_custom_command(OUTPUT ${plain}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${plain}.in-build ${plain}
    COMMAND ${KESTA_GZIP} -9nf ${plain}
    DEPENDS ${plain}.in-build
    COMMENT "Compressing ${name}"
    VERBATIM)
  set(_kesta_gz_files ${_kesta_gz_files} ${plain}.gz PARENT_SCOPE)
endfunction()

foreach(program kestacan kestacan-cli kestacan-sim)
  kesta_gzipped_copy(${KESTA_DIST_DIR}/man/${program}.1 ${program}.1)
  install(FILES ${PROJECT_BINARY_DIR}/dist/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

kesta_gzipped_copy(${KESTA_DIST_DIR}/debian/changelog.in changelog)
configure_file(${KESTA_DIST_DIR}/debian/copyright.in ${PROJECT_BINARY_DIR}/dist/copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/dist/changelog.gz ${PROJECT_BINARY_DIR}/dist/copyright
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kestacan)

add_custom_target(kestacan_docs ALL DEPENDS ${_kesta_gz_files})
