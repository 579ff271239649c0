# The benchmark's race is drawn with the textures the build lays out for the game.
if(TARGET bench_race_frame_gltest)
  target_link_libraries(bench_race_frame_gltest PRIVATE testsupport_race)
  add_dependencies(bench_race_frame_gltest game_data)
  target_compile_definitions(bench_race_frame_gltest PRIVATE SNOWVALE_RUN_DIR="${SNOWVALE_RUN_DIR}")
endif()
