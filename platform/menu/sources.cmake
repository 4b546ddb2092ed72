target_sources(platform PRIVATE
  menu/accelerators.cpp
  menu/menu_bar.cpp
  menu/menu_calls.cpp
  menu/menu_layout.cpp
  menu/menu_store.cpp
  menu/window_menu.cpp
)
