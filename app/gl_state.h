#pragma once

namespace shell {

// The fixed OpenGL state of the game, the free camera at rest and the day
// lights and fog, with their start-up lines on standard output. Needs a
// current GL context; GL tests call it to get the game's state.
void initGlState();

}  // namespace shell
