# Printer device contexts: PDF pages through cairo, jobs handed to CUPS.
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/paper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/print_job.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printer_dc.cpp)
target_link_libraries(platform PUBLIC Cups::Cups)
