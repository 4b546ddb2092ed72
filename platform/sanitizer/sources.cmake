# Sanitizer builds only: every program and test built on the platform carries LeakSanitizer's
# suppressions itself, so that a program started with a fresh environment needs no LSAN_OPTIONS.
# An interface source, because the sanitizer runtime's weak reference would not pull it out of
# the static library.
if(KESTROVA_SANITIZE)
  target_sources(platform INTERFACE ${CMAKE_CURRENT_LIST_DIR}/leak_suppressions.cpp)
endif()
