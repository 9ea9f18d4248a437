# One version for the three programs, their --version and the package: the
# project version, handed to the code as the generated header kestaversion.h
# (target kestacan_version).
configure_file(${CMAKE_CURRENT_LIST_DIR}/kestaversion.h.in ${PROJECT_BINARY_DIR}/generated/kestaversion.h @ONLY)
add_library(kestacan_version INTERFACE)
target_include_directories(kestacan_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
