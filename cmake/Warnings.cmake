# Warnings are errors in every build of the project's own code.
add_compile_options(-Wall -Wextra -Wpedantic -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wshadow=local)
  # Records hold text in fixed fields, filled with snprintf, which cuts to
  # the field on purpose; GCC's guesses at what might be cut are noise here.
  add_compile_options(-Wno-format-truncation)
  # GCC 12 warns of overlapping copies inside std::string's own inlined code
  # at -O2/-O3 (a false positive of the compiler, fixed in GCC 13).
  if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options(-Wno-restrict)
  endif()
endif()
