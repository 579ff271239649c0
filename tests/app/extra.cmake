# The real game binary, started in a run directory laid out for it, on the
# Xvfb display the tests run under.
find_package(X11 REQUIRED)
add_library(apptest_support STATIC ${CMAKE_CURRENT_LIST_DIR}/game_process.cpp ${CMAKE_CURRENT_LIST_DIR}/x_display.cpp)
target_link_libraries(apptest_support PUBLIC testsupport X11::X11 util)

add_executable(app_snowvale_smoke ${CMAKE_CURRENT_LIST_DIR}/snowvale_smoke.cpp)
target_link_libraries(app_snowvale_smoke PRIVATE apptest_support testsupport_gl)
target_compile_definitions(app_snowvale_smoke PRIVATE
  SNOWVALE_BINARY="$<TARGET_FILE:snowvale>"
  SNOWVALE_NAMELIST="${CMAKE_SOURCE_DIR}/data/namelist.txt"
  SNOWVALE_TEXTURE_DIR="${SNOWVALE_RUN_DIR}/textures")
add_dependencies(app_snowvale_smoke snowvale game_data)
add_test(NAME app.snowvale_smoke COMMAND app_snowvale_smoke)
set_tests_properties(app.snowvale_smoke PROPERTIES
  ENVIRONMENT "${SNOWVALE_TEST_ENVIRONMENT}"
  TIMEOUT 300)

# Three games on one display play a LAN game on the fixed port.
add_executable(app_lan_game ${CMAKE_CURRENT_LIST_DIR}/lan_game.cpp)
target_link_libraries(app_lan_game PRIVATE apptest_support testsupport_gl)
target_compile_definitions(app_lan_game PRIVATE
  SNOWVALE_BINARY="$<TARGET_FILE:snowvale>"
  SNOWVALE_NAMELIST="${CMAKE_SOURCE_DIR}/data/namelist.txt"
  SNOWVALE_TEXTURE_DIR="${SNOWVALE_RUN_DIR}/textures")
add_dependencies(app_lan_game snowvale game_data)
add_test(NAME app.lan_game COMMAND app_lan_game)
set_tests_properties(app.lan_game PROPERTIES
  ENVIRONMENT "${SNOWVALE_TEST_ENVIRONMENT}"
  RESOURCE_LOCK port_2143
  TIMEOUT 1500)
