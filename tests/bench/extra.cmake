# The benchmark's race is drawn with the textures the build lays out for the game.
if(TARGET bench_gltests)
  target_link_libraries(bench_gltests PRIVATE testsupport_race)
  add_dependencies(bench_gltests game_data)
  target_compile_definitions(bench_gltests PRIVATE SNOWVALE_RUN_DIR="${SNOWVALE_RUN_DIR}")
endif()

# The same race with the driver watched for writes into freed memory, its
# renderer threads stalled as a loaded machine stalls them: a flush in the
# middle of the frame lets the renderer free a fence one of them still signals.
# The sanitizers replace malloc themselves.
if(TARGET bench_gltests AND NOT SNOWVALE_SANITIZE)
  add_test(NAME RaceFrameRendererFreesNoFenceInUse
           COMMAND $<TARGET_FILE:bench_gltests> --gtest_filter=RaceFramePictures.*)
  set_tests_properties(RaceFrameRendererFreesNoFenceInUse PROPERTIES ENVIRONMENT
    "${SNOWVALE_TEST_ENVIRONMENT};LP_NUM_THREADS=2;FREED_BLOCK_WATCH_STALL_US=2000;LD_PRELOAD=$<TARGET_FILE:freed_block_watch>")
endif()
