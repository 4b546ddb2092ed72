# Run by the `dist` target (cmake -P): makes DIST with the launcher as "setup", its package
# (engine, script, banner, readme) appended, and Kestrova's files compressed beside it.
# Inputs: DIST STAGE BRISKA ENGINE PACKER MSCOMPRESS BANNER README KESTROVA HELP_FILES DESKTOP
# METAINFO MAN_PAGES ICON_THEME (a hicolor tree) STRIP (KESTROVA, HELP_FILES and STRIP may be
# empty: what is missing is left out).
file(REMOVE_RECURSE "${DIST}" "${STAGE}")
file(MAKE_DIRECTORY "${DIST}" "${STAGE}/programs")

# The programs ship without their debugging information.
function(stage_program file name result)
  file(COPY_FILE "${file}" "${STAGE}/programs/${name}")
  if(STRIP)
    execute_process(COMMAND "${STRIP}" "${STAGE}/programs/${name}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "dist: ${STRIP} failed on ${file}")
    endif()
  endif()
  set(${result} "${STAGE}/programs/${name}" PARENT_SCOPE)
endfunction()
stage_program("${BRISKA}" briska BRISKA)
stage_program("${ENGINE}" veldor ENGINE)
if(KESTROVA)
  stage_program("${KESTROVA}" kestrova KESTROVA)
endif()

set(script "; Kestrova's setup script\n[Setup]\nProduct=Kestrova\nTarget=~/.local\n\n[Files]\n")

# Puts FILE beside the launcher as NAME_ (compressed) and lists it for DESTINATION.
function(ship file name destination flags)
  file(COPY_FILE "${file}" "${STAGE}/${name}")
  file(SIZE "${file}" size)
  # Debian's mscompress mangles files shorter than 16 bytes; LZCopy copies a plain file unchanged.
  if(size LESS 16)
    file(RENAME "${STAGE}/${name}" "${DIST}/${name}_")
  else()
    execute_process(COMMAND "${MSCOMPRESS}" "${STAGE}/${name}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "dist: mscompress failed on ${file}")
    endif()
    file(RENAME "${STAGE}/${name}_" "${DIST}/${name}_")
  endif()
  set(script "${script}${name}_=${destination}${flags}\n" PARENT_SCOPE)
endfunction()

if(KESTROVA)
  ship("${KESTROVA}" kestrova bin/kestrova ",program")
endif()
foreach(page IN LISTS HELP_FILES)
  get_filename_component(page_name "${page}" NAME)
  ship("${page}" "${page_name}" "share/doc/kestrova/${page_name}" "")
endforeach()
ship("${DESKTOP}" kestrova.desktop share/applications/kestrova.desktop ",entry")
get_filename_component(metainfo_name "${METAINFO}" NAME)
ship("${METAINFO}" "${metainfo_name}" "share/metainfo/${metainfo_name}" "")
foreach(page IN LISTS MAN_PAGES)
  get_filename_component(page_name "${page}" NAME)
  ship("${page}" "${page_name}" "share/man/man1/${page_name}" "")
endforeach()
file(GLOB_RECURSE icons RELATIVE "${ICON_THEME}" "${ICON_THEME}/*")
foreach(icon IN LISTS icons)
  # 32x32/apps/kestrova.png ships as kestrova-32x32.png, scalable/apps/kestrova.svg as kestrova-scalable.svg.
  string(REGEX MATCH "^[^/]+" size "${icon}")
  get_filename_component(extension "${icon}" LAST_EXT)
  ship("${ICON_THEME}/${icon}" "kestrova-${size}${extension}" "share/icons/hicolor/${icon}" "")
endforeach()

file(WRITE "${STAGE}/VELDOR.INF" "${script}")
execute_process(COMMAND "${BANNER}" "${STAGE}/VELDOR.BMP" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "dist: the banner could not be made")
endif()
execute_process(
  COMMAND "${PACKER}" "${BRISKA}" "${DIST}/setup" S "${MSCOMPRESS}"
          "_VELDOR.EXE=${ENGINE}" "_VELDOR.BMP=${STAGE}/VELDOR.BMP" "_VELDOR.TXT=${README}"
          "_VELDOR.INF=${STAGE}/VELDOR.INF"
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "dist: the package could not be made")
endif()
file(REMOVE_RECURSE "${STAGE}")
