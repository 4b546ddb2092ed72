target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/current.cpp
  ${CMAKE_CURRENT_LIST_DIR}/headless.cpp)
