target_sources(platform PRIVATE
  files/posix_path.cpp
  files/low_level_files.cpp
  files/file_status.cpp
  files/directories.cpp
  files/module_paths.cpp
  files/child_programs.cpp
  files/split_path.cpp)
