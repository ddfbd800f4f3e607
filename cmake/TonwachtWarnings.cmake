# The warnings every target of the project is built with. -DTONWACHT_WERROR=ON (scripts/test and
# CI) turns them into errors; a plain build only reports them.
option(TONWACHT_WERROR "Treat compiler warnings as errors" OFF)

function(tonwacht_warnings)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow)
    set_property(TARGET ${target} PROPERTY COMPILE_WARNING_AS_ERROR ${TONWACHT_WERROR})
  endforeach()
endfunction()
