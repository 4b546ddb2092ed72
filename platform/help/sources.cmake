target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/help_pages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/winhelp.cpp)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/help_pages.cpp PROPERTIES
  COMPILE_DEFINITIONS "KESTROVA_SOURCE_HELP_DIR=\"${PROJECT_SOURCE_DIR}/docs/help\"")

# The pages travel with the program; WinHelp looks for them beside it.
install(FILES ${PROJECT_SOURCE_DIR}/docs/help/kestrova.html ${PROJECT_SOURCE_DIR}/docs/help/winhelp.html
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kestrova)
