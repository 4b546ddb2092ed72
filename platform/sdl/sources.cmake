# The sdl backend: real windows through SDL2.
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/sdl_backend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_create.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_display.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_text.cpp)
target_link_libraries(platform PUBLIC SDL2::SDL2 ${CMAKE_DL_LIBS})
