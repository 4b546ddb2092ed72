target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/async_select.cpp
  ${CMAKE_CURRENT_LIST_DIR}/blocking_call.cpp
  ${CMAKE_CURRENT_LIST_DIR}/byte_order.cpp
  ${CMAKE_CURRENT_LIST_DIR}/error_map.cpp
  ${CMAKE_CURRENT_LIST_DIR}/host_lookup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lookups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/posix_socket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/read_ahead.cpp
  ${CMAKE_CURRENT_LIST_DIR}/service_database.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socket_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sockets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/winsock_startup.cpp
)
