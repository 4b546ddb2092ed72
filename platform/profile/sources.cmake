target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/atomic_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/profile_cache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/profile_document.cpp
  ${CMAKE_CURRENT_LIST_DIR}/profile_functions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings_directory.cpp
)
