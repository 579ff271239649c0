# What the game-object target needs beyond the game library: the tests'
# fixtures (GoogleTest) and a GL window, since figures build display lists.
find_package(GTest REQUIRED)
add_library(fuzzgame STATIC ${CMAKE_SOURCE_DIR}/tests/support/gl_window.cpp)
target_link_libraries(fuzzgame PUBLIC skicore_game GTest::gtest GLUT::GLUT OpenGL::GL OpenGL::GLU)
