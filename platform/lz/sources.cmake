target_sources(platform PRIVATE
  lz/szdd.cpp
  lz/lz_files.cpp)
