# The texture tests check the files the build laid out for the game.
foreach(target tools_gametextures_test tools_gametextures_gltest)
  if(TARGET ${target})
    add_dependencies(${target} game_data)
    target_compile_definitions(${target} PRIVATE
      SNOWVALE_RUN_DIR="${SNOWVALE_RUN_DIR}"
      SNOWVALE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  endif()
endforeach()
