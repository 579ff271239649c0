# The benchmark's race is drawn with the textures the build lays out for the game.
if(TARGET bench_gltests)
  target_link_libraries(bench_gltests PRIVATE testsupport_race)
  add_dependencies(bench_gltests game_data)
  target_compile_definitions(bench_gltests PRIVATE SNOWVALE_RUN_DIR="${SNOWVALE_RUN_DIR}")
endif()
