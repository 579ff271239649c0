#pragma once
// The race the frame benchmark times and the picture test looks at: the real
// game object loaded and drawn as the shell does it, a downhill race from a
// fixed seed, the local racer holding Up from the start, fixed frame times on
// the test clock. Everything random follows from the seed, so every run of
// one build draws the same frames.
#include <cstdint>
#include <memory>

class SlopeWarden;

namespace racebench {

constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;

constexpr int kFrameMs = 20;
// The countdown's five seconds, then five seconds of racing.
constexpr int kRaceFrames = 500;
// The race frames (counted from 1) whose pictures are kept: the start circle
// seen from behind, the end of the countdown looking down the slope, and the
// racer well under way. In ascending order.
constexpr int kPictureFrames[] = {1, 250, 500};
constexpr int kLastPictureFrame = kPictureFrames[sizeof(kPictureFrames) / sizeof(kPictureFrames[0]) - 1];
bool isPictureFrame(int frame);

// The current window must be kWindowWidth x kWindowHeight. While the scenario
// lives, the working directory is a run folder of its own with the game's
// textures, HOME a fresh folder and the clock the test clock; the game's
// console texts are held back.
class RaceScenario {
 public:
  explicit RaceScenario(const char* gameRunDir);
  ~RaceScenario();
  RaceScenario(const RaceScenario&) = delete;
  RaceScenario& operator=(const RaceScenario&) = delete;

  // Loads the game as the shell does at start-up; ends in the main menu.
  void loadGame();
  // One frame as the shell's display draws it, up to but without the swap.
  void drawFrame();
  void swapBuffers();
  // Neues Spiel > Downhill from the main menu.
  void startDownhill();
  // The next race frame with Up held, as the shell hands held keys to the game.
  void drawRaceFrame();

  // The kinds of object a race frame draws. drawPart clears the frame and
  // draws one of them as the last race frame drew it, from that frame's
  // camera, and nothing else; or nothing.
  enum class Part { nothing, terrain, snow, racers, obstacles, headUpDisplay };
  void drawPart(Part part);

  unsigned visibleCellCount() const;

 private:
  struct Surroundings;
  std::unique_ptr<Surroundings> surroundings;
  SlopeWarden* game = nullptr;
};

}  // namespace racebench
