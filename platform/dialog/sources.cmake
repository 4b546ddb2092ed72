target_sources(platform PRIVATE
  dialog/dialog_box.cpp
  dialog/dialog_items.cpp
  dialog/dialog_navigation.cpp
  dialog/dialog_window.cpp
  dialog/message_box.cpp
  dialog/message_box_icon.cpp
)
