# Common dialogs.
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/extended_error.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_listing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/find.cpp
  ${CMAKE_CURRENT_LIST_DIR}/font.cpp
  ${CMAKE_CURRENT_LIST_DIR}/font_faces.cpp
  ${CMAKE_CURRENT_LIST_DIR}/item_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/placement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/print.cpp
  ${CMAKE_CURRENT_LIST_DIR}/print_destinations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/save.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unattended.cpp)
