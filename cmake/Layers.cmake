# kestrova_layer(NAME [SOURCES file...] [DEPENDS target...]): one layer of the tree, a static
# library that links only what it names. Each layer also links, whole and alone with the layers it
# names, into a throw-away shared object with no undefined symbols allowed: a call that runs the
# wrong way (a lower layer using a higher one) fails that link. Sanitizer and fuzzer builds leave
# the check out (their runtimes resolve only in executables).
define_property(GLOBAL PROPERTY KESTROVA_LAYERS BRIEF_DOCS "every layer library" FULL_DOCS "every layer library")

function(kestrova_layer name)
  cmake_parse_arguments(L "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_DEPENDS})
  set_property(GLOBAL APPEND PROPERTY KESTROVA_LAYERS ${name})
  if(NOT KESTROVA_SANITIZE AND NOT KESTROVA_FUZZ)
    add_library(${name}_layer_check SHARED ${PROJECT_SOURCE_DIR}/cmake/layer_check.cpp)
    target_link_libraries(${name}_layer_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
    target_link_options(${name}_layer_check PRIVATE LINKER:--no-undefined)
  endif()
endfunction()
