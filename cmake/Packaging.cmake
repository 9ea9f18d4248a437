# The Debian package kestacan_<version>_<arch>.deb, made by scripts/package.sh
# (cpack -G DEB in a Release build configured with CMAKE_INSTALL_PREFIX=/usr).
# It holds everything `cmake --install` installs; its dependencies are worked
# out from the programs by dpkg-shlibdeps, plus the data packages named below.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestacan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "KestaCAN developers")
set(CPACK_PACKAGE_CONTACT "${KESTA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "commissioning tool for access-control devices on a CAN bus")
# The extended description, wrapped as the control file shows it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
KestaCAN sets up and services access-control devices on a CAN bus: door
controllers, radio-receiver and barrier controllers, and Wiegand/Dallas
reader converters, reached through USB-CAN adapters (USB 0483:5740 and
0483:5744) that show up as serial ports.

The package has the desktop app (Russian user interface), kestacan-cli for
scripts, the device simulator kestacan-sim for work without hardware, and a
udev rule that gives the user at the seat access to the adapters.]=])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries dpkg-shlibdeps finds: Qt's Russian texts for its file
# dialogs, standard buttons and context menus, loaded at start.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${PROJECT_SOURCE_DIR}/dist/debian/postinst
  ${PROJECT_SOURCE_DIR}/dist/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The install step sees CMAKE_INSTALL_PREFIX=/usr and a staging DESTDIR, as a
# system install would.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Only the package: no source package target.
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
