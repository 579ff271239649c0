# The mountain's picture is drawn with the textures the build lays out for the game.
if(TARGET skicore_terrain_gltest AND TARGET game_data)
  add_dependencies(skicore_terrain_gltest game_data)
  target_compile_definitions(skicore_terrain_gltest PRIVATE SNOWVALE_RUN_DIR="${SNOWVALE_RUN_DIR}")
endif()
