# The hardening Debian builds its programs with (dpkg-buildflags with hardening=+all, as
# lintian checks it), on every target of the project, tests and tools included:
#
#   -fstack-protector-strong       a canary in every function with arrays or addresses of locals
#   -D_FORTIFY_SOURCE=2            glibc's checked memcpy, sprintf, read ... where the compiler
#                                  knows the buffer's size; only with the optimiser, and not
#                                  under the address sanitizer, which replaces those functions
#   -Wl,-z,relro -Wl,-z,now        relocations resolved at start and then made read-only
#   PIE                            the programs load at a random address
#
# Qt, built with reduce-relocations, wants its users compiled with -fPIC (its targets add it)
# and refuses -fPIE; -fPIC objects linked with -pie make position-independent executables
# just the same.

include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong)
add_link_options(LINKER:-z,relro LINKER:-z,now)
if(NOT (TONWACHT_SANITIZE OR TONWACHT_FUZZ))
  # -U first: some compilers define a level of their own, and a second definition would be a
  # warning, an error with TONWACHT_WERROR
  add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()
