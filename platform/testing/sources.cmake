target_sources(platform PRIVATE
  testing/commands.cpp
  testing/dump.cpp
  testing/key_names.cpp
  testing/script.cpp
  testing/windows.cpp
)
