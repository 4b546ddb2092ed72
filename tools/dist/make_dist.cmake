# Run by the `dist` target (cmake -P): makes DIST with the launcher as "setup", its package
# appended: the engine, its script, banner and readme, and Kestrova's files compressed.
# Inputs: DIST STAGE BRISKA ENGINE PACKER MSCOMPRESS BANNER README KESTROVA LICENCES HELP_FILES DESKTOP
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

# Puts FILE into the package as the record NAME_ (compressed) and lists it for DESTINATION: the
# engine installs it from the temporary directory, so setup is the one file to hand on.
set(members "")
file(MAKE_DIRECTORY "${STAGE}/members")
function(ship file name destination flags)
  string(LENGTH "${name}_" length)
  if(length GREATER 31)
    message(FATAL_ERROR "dist: the record name ${name}_ is longer than 31 characters")
  endif()
  file(COPY_FILE "${file}" "${STAGE}/${name}")
  file(SIZE "${file}" size)
  # Debian's mscompress mangles files shorter than 16 bytes; LZCopy copies a plain file unchanged.
  if(size LESS 16)
    file(RENAME "${STAGE}/${name}" "${STAGE}/members/${name}_")
  else()
    execute_process(COMMAND "${MSCOMPRESS}" "${STAGE}/${name}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "dist: mscompress failed on ${file}")
    endif()
    file(RENAME "${STAGE}/${name}_" "${STAGE}/members/${name}_")
    file(REMOVE "${STAGE}/${name}")
  endif()
  set(script "${script}${name}_=${destination}${flags}\n" PARENT_SCOPE)
  set(members ${members} "${name}_=${STAGE}/members/${name}_" PARENT_SCOPE)
endfunction()

if(KESTROVA)
  ship("${KESTROVA}" kestrova bin/kestrova ",program")
endif()
ship("${LICENCES}" licences.txt share/doc/kestrova/licences.txt "")
foreach(page IN LISTS HELP_FILES)
  get_filename_component(page_name "${page}" NAME)
  ship("${page}" "${page_name}" "share/doc/kestrova/${page_name}" "")
endforeach()
ship("${DESKTOP}" kestrova.desktop share/applications/kestrova.desktop ",entry")
# The launcher's own program ("Setup.bin", unpacked beside the engine) stays as the uninstaller,
# with a menu entry that starts it.
set(script "${script}Setup.bin=bin/kestrova-setup,program\n")
get_filename_component(resources_dir "${DESKTOP}" DIRECTORY)
ship("${resources_dir}/kestrova-uninstall.desktop" kestrova-uninstall.desktop
     share/applications/kestrova-uninstall.desktop ",entry")
get_filename_component(metainfo_name "${METAINFO}" NAME)
ship("${METAINFO}" kestrova.metainfo.xml "share/metainfo/${metainfo_name}" "")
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
  COMMAND "${PACKER}" "${BRISKA}" "${DIST}/setup" A "${MSCOMPRESS}"
          "_VELDOR.EXE=${ENGINE}" "_VELDOR.BMP=${STAGE}/VELDOR.BMP" "_VELDOR.TXT=${README}"
          "_VELDOR.INF=${STAGE}/VELDOR.INF" ${members}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "dist: the package could not be made")
endif()
file(REMOVE_RECURSE "${STAGE}")
