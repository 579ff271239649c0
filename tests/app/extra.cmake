# The real game binary, started in a run directory laid out for it.
find_package(X11 REQUIRED)
add_library(apptest_support STATIC ${CMAKE_CURRENT_LIST_DIR}/game_process.cpp ${CMAKE_CURRENT_LIST_DIR}/x_display.cpp
            ${CMAKE_CURRENT_LIST_DIR}/lan_players.cpp)
target_link_libraries(apptest_support PUBLIC testsupport testsupport_gl X11::X11 util)

# Races of a LAN game played from the menus, for the tests that play them.
add_library(apptest_race STATIC ${CMAKE_CURRENT_LIST_DIR}/lan_race.cpp)
target_link_libraries(apptest_race PUBLIC apptest_support)
target_compile_definitions(apptest_race PRIVATE
  SNOWVALE_BINARY="$<TARGET_FILE:snowvale>"
  SNOWVALE_NAMELIST="${CMAKE_SOURCE_DIR}/data/namelist.txt"
  SNOWVALE_TEXTURE_DIR="${SNOWVALE_RUN_DIR}/textures")

# One program that starts the game: app_<name> from <name>.cpp, run as app.<name>
# on a display of its own, since it finds the game's windows by their title and
# reads their pixels from the screen, where any other window would cover them.
function(add_game_process_test name timeout)
  add_executable(app_${name} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${name}.cpp)
  target_link_libraries(app_${name} PRIVATE apptest_support testsupport_gl)
  target_compile_definitions(app_${name} PRIVATE
    SNOWVALE_BINARY="$<TARGET_FILE:snowvale>"
    SNOWVALE_NAMELIST="${CMAKE_SOURCE_DIR}/data/namelist.txt"
    SNOWVALE_TEXTURE_DIR="${SNOWVALE_RUN_DIR}/textures")
  add_dependencies(app_${name} snowvale game_data)
  add_test(NAME app.${name} COMMAND ${CMAKE_SOURCE_DIR}/tests/with_display.sh $<TARGET_FILE:app_${name}>)
  set_tests_properties(app.${name} PROPERTIES
    ENVIRONMENT "${SNOWVALE_TEST_ENVIRONMENT}"
    TIMEOUT ${timeout})
  if(ARGN)
    set_tests_properties(app.${name} PROPERTIES RESOURCE_LOCK "${ARGN}")
  endif()
endfunction()

add_game_process_test(snowvale_smoke 300)
# Three games on one display play three races of a LAN game on the fixed
# port; the wait for the port is part of its time.
add_game_process_test(lan_game 2400 snowvale_port_2143)
target_link_libraries(app_lan_game PRIVATE apptest_race)
# Two races of three games whose clients hang near the finish, and freeze on
# the result screen; on the fixed port.
add_game_process_test(lan_hangs 2400 snowvale_port_2143)
target_link_libraries(app_lan_hangs PRIVATE apptest_race)
# Two downhill races of three games, one across a link that drops every
# packet for seconds; in network namespaces of its own, where the port is
# its alone.
add_game_process_test(lan_drops 2400)
target_sources(app_lan_drops PRIVATE ${CMAKE_CURRENT_LIST_DIR}/dropping_link.cpp)
target_link_libraries(app_lan_drops PRIVATE apptest_race)
# A host under a hostile stranger and a client under a hostile host, each a
# real game, on the fixed port; the wait for the port is part of its time.
add_game_process_test(hostile_peers 2400 snowvale_port_2143)
target_link_libraries(app_hostile_peers PRIVATE platform math)
# A slow client under floods of relays from five peers of the test's own, in
# a race and on its result screen; on the fixed port.
add_game_process_test(relayed_floods 900 snowvale_port_2143)
target_sources(app_relayed_floods PRIVATE ${CMAKE_CURRENT_LIST_DIR}/finished_peer.cpp
               ${CMAKE_CURRENT_LIST_DIR}/peer_socket.cpp)
target_link_libraries(app_relayed_floods PRIVATE apptest_race math skicore_world)
# Adds keys to the display's keyboard map while it runs; also lets go of Shift
# before a letter.
add_game_process_test(name_entry 300)

# The free camera's test draws the real game's race.
target_link_libraries(app_gltests PRIVATE testsupport_race)
add_dependencies(app_gltests game_data)
target_compile_definitions(app_gltests PRIVATE SNOWVALE_RUN_DIR="${SNOWVALE_RUN_DIR}")

# The soak of network races (make soak): not a CTest test, since how long it
# plays is its caller's to say.
add_executable(app_soak ${CMAKE_CURRENT_LIST_DIR}/lan_soak.cpp ${CMAKE_CURRENT_LIST_DIR}/limit_peer.cpp
               ${CMAKE_CURRENT_LIST_DIR}/peer_socket.cpp
               ${CMAKE_CURRENT_LIST_DIR}/game_death.cpp)
target_link_libraries(app_soak PRIVATE apptest_support math skicore_world)
if(SNOWVALE_SANITIZE)
  set(soak_build "sanitizer")
else()
  set(soak_build "plain")
endif()
target_compile_definitions(app_soak PRIVATE
  SNOWVALE_BINARY="$<TARGET_FILE:snowvale>"
  SNOWVALE_NAMELIST="${CMAKE_SOURCE_DIR}/data/namelist.txt"
  SNOWVALE_TEXTURE_DIR="${SNOWVALE_RUN_DIR}/textures"
  SNOWVALE_SOAK_BUILD="${soak_build}")
add_dependencies(app_soak snowvale game_data)
