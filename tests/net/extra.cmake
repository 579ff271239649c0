# Tests on the game's fixed port 2143 never run at the same time: a CTest
# resource lock here, and a file lock against other checkouts' test runs.
add_executable(net_gameport_2143 ${CMAKE_CURRENT_LIST_DIR}/gameport_2143.cpp)
target_link_libraries(net_gameport_2143 PRIVATE net testsupport_main)
gtest_discover_tests(net_gameport_2143
  DISCOVERY_MODE PRE_TEST
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
  PROPERTIES RESOURCE_LOCK snowvale_port_2143)
