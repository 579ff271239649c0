# The mountain's and the credits screen's pictures are drawn with the textures
# the build lays out for the game.
foreach(test skicore_world_terrain_gltest skicore_racers_player_physics_gltest skicore_ui_creditsmenu_gltest)
  if(TARGET ${test} AND TARGET game_data)
    add_dependencies(${test} game_data)
    target_compile_definitions(${test} PRIVATE SNOWVALE_RUN_DIR="${SNOWVALE_RUN_DIR}")
  endif()
endforeach()
