# kestrova_graphics: cairo and fontconfig (with FreeType) for the layers that draw and measure text.
# A target whose KESTROVA_STATIC_GRAPHICS property is on links them, with the libraries under them,
# from their static archives instead: kestrova itself, whose start-up otherwise spends a third of
# its time mapping and binding 22 shared objects, ten of them the X11 and xcb libraries only
# cairo's xlib and xcb surfaces use (a headless run never does; the sdl backend opens its own).
# Everything else, and every sanitizer or fuzzer build (their runtimes want the shared ones), links
# the shared libraries. README's licence section names what is linked in and under which terms.
option(KESTROVA_STATIC_GRAPHICS "Link cairo, pixman, fontconfig, FreeType and their libraries into kestrova" ON)
if(KESTROVA_SANITIZE OR KESTROVA_FUZZ)
  set(KESTROVA_STATIC_GRAPHICS OFF)
endif()

add_library(kestrova_graphics INTERFACE)
target_include_directories(kestrova_graphics INTERFACE ${CAIRO_INCLUDE_DIRS} ${FONTCONFIG_INCLUDE_DIRS})
target_compile_options(kestrova_graphics INTERFACE ${CAIRO_CFLAGS_OTHER} ${FONTCONFIG_CFLAGS_OTHER})

set(kestrova_graphics_archives "")
if(KESTROVA_STATIC_GRAPHICS)
  # In link order: each archive before the ones it uses.
  foreach(name cairo pixman-1 fontconfig freetype png16 expat brotlidec brotlicommon z)
    find_library(KESTROVA_ARCHIVE_${name} NAMES lib${name}.a)
    if(NOT KESTROVA_ARCHIVE_${name})
      message(FATAL_ERROR "lib${name}.a not found (the -dev package ships it); "
                          "configure with -DKESTROVA_STATIC_GRAPHICS=OFF to link the shared libraries")
    endif()
    list(APPEND kestrova_graphics_archives ${KESTROVA_ARCHIVE_${name}})
  endforeach()
  list(APPEND kestrova_graphics_archives m Threads::Threads)
endif()
set(kestrova_graphics_static "$<BOOL:$<TARGET_PROPERTY:KESTROVA_STATIC_GRAPHICS>>")
target_link_libraries(kestrova_graphics INTERFACE
  "$<${kestrova_graphics_static}:${kestrova_graphics_archives}>"
  "$<$<NOT:${kestrova_graphics_static}>:PkgConfig::CAIRO;PkgConfig::FONTCONFIG>")

# The licences travel with the program (installed and shipped in setup as share/doc/kestrova/
# licences.txt): Kestrova's, then the Debian copyright file of each library linked in.
set(KESTROVA_LICENCES ${PROJECT_BINARY_DIR}/licences.txt)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
set(licences "Kestrova\n\n${licence}")
if(KESTROVA_STATIC_GRAPHICS)
  foreach(package libcairo2 libpixman-1-0 libfontconfig1 libfreetype6 libpng16-16 libexpat1 libbrotli1 zlib1g)
    set(copyright /usr/share/doc/${package}/copyright)
    if(NOT EXISTS ${copyright})
      message(FATAL_ERROR "${copyright} not found: the licence of a library linked into kestrova")
    endif()
    file(READ ${copyright} licence)
    string(APPEND licences "\n\n==== Linked into kestrova: ${package} (${copyright})\n\n${licence}")
  endforeach()
endif()
file(WRITE ${KESTROVA_LICENCES}.new "${licences}")
file(COPY_FILE ${KESTROVA_LICENCES}.new ${KESTROVA_LICENCES} ONLY_IF_DIFFERENT)
file(REMOVE ${KESTROVA_LICENCES}.new)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)

# kestrova_static_graphics(TARGET): links TARGET's graphics from the archives, when they are used.
function(kestrova_static_graphics target)
  if(KESTROVA_STATIC_GRAPHICS)
    set_property(TARGET ${target} PROPERTY KESTROVA_STATIC_GRAPHICS ON)
  endif()
endfunction()
