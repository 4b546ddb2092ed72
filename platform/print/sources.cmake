# Printer device contexts: PDF pages through cairo, jobs handed to CUPS.
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cups_library.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/print_job.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printer_dc.cpp)
# libcups is opened on first use (platform/internal/cups_library.h); only its headers are built against.
target_include_directories(platform PRIVATE $<TARGET_PROPERTY:Cups::Cups,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(platform PUBLIC ${CMAKE_DL_LIBS})
