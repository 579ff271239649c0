# The benchmark's race is drawn with the textures the build lays out for the game.
if(TARGET bench_gltests)
  target_link_libraries(bench_gltests PRIVATE testsupport_race)
  add_dependencies(bench_gltests game_data)
  target_compile_definitions(bench_gltests PRIVATE SNOWVALE_RUN_DIR="${SNOWVALE_RUN_DIR}")
endif()

# The same race with the driver watched for writes into freed memory, drawn as
# the game draws it, without renderer threads: with them, llvmpipe frees a
# fence one of its threads still signals, at a swap as at a flush, whenever a
# loaded machine stalls that thread at the wrong moment. The sanitizers replace
# malloc themselves.
if(TARGET bench_gltests AND NOT SNOWVALE_SANITIZE)
  add_test(NAME RaceFrameRendererFreesNoFenceInUse
           COMMAND $<TARGET_FILE:bench_gltests> --gtest_filter=RaceFramePictures.*)
  set_tests_properties(RaceFrameRendererFreesNoFenceInUse PROPERTIES ENVIRONMENT
    "${SNOWVALE_TEST_ENVIRONMENT};LP_NUM_THREADS=0;LD_PRELOAD=$<TARGET_FILE:freed_block_watch>")
endif()
