# The warnings and the strict text conversions of Qt every target of the project is built with.
# -DTONWACHT_WERROR=ON (scripts/test and CI) turns the warnings into errors; a plain build only
# reports them.
option(TONWACHT_WERROR "Treat compiler warnings as errors" OFF)

function(tonwacht_warnings)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow
      # a virtual function that overrides says so, and a changed base signature breaks the build
      -Wsuggest-override
      # a class with virtual functions is deleted through its base only with a virtual destructor
      -Wnon-virtual-dtor
      # an overload in a derived class must not hide the base class's virtual of the same name
      -Woverloaded-virtual)
    target_compile_definitions(${target} PRIVATE
      # bytes become text only through fromUtf8/fromLatin1, which say the encoding
      QT_NO_CAST_FROM_ASCII
      # text becomes bytes only through toUtf8/toLatin1, never by an implicit const char *
      QT_NO_CAST_TO_ASCII
      # a URL is made from text on purpose, QUrl(QString), never by passing a string along
      QT_NO_URL_CAST_FROM_STRING
      # a signal's arguments reach a slot without being narrowed on the way
      QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
    set_property(TARGET ${target} PROPERTY COMPILE_WARNING_AS_ERROR ${TONWACHT_WERROR})
  endforeach()
endfunction()

# -Wconversion and -Wsign-conversion on the libraries, which are clean under them: a qsizetype
# or a 64-bit number is narrowed, and a signed number made unsigned, only by an explicit cast
# where the value is known to fit.
function(tonwacht_conversion_warnings)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE -Wconversion -Wsign-conversion)
  endforeach()
endfunction()
