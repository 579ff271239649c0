#pragma once
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "math/color.h"
#include "math/vector3.h"
#include "skicore/racers/avatar.h"
#include "skicore/world/worldobject.h"

// What the other machines see of a racer: its name, its figure and the figure's colours.
struct Looks {
  std::string name;
  FigureType figure = kCarverFigure;
  BodyColors colors;
};

// Which kind of racer a player is; the network and the lobby use the values.
enum class PlayerType { Local = 1, Remote = 2, Bot = 4 };

// A racer on the slope with its figure. The simulation calls update (while
// not stopped) and fall (always) once a frame with the frame time in seconds;
// speeds, timers and charges change by rate x frame time.
//
// heading is where the racer faces, airHeading where it moves: equal on the
// ground, frozen while flying. Vertical speed counts positive downwards.
class Player : public WorldObject {
 public:
  // The vertical speed of a fully charged jump; negative is upward.
  static constexpr float kFullCharge = -15.0f;

  Player();
  ~Player() override;
  Player& operator=(const Player&) = delete;

  ObjectKind getKind() const override { return ObjectKind::Player; }
  void draw() override;
  // All that draw() draws, a bot's or remote racer's name label included,
  // lies within this distance of the position.
  float drawingReach() const;
  // draw() then sets all the state it leaves, whatever was drawn before.
  bool hasFigureList() const { return avatar->hasDisplayList(); }

  virtual PlayerType getPlayerType() const = 0;
  virtual void setReady(bool isReady) { ready = isReady; }
  // Prints the player's line on the log stream.
  virtual void report() const;
  // With seconds > 0 the player stops itself after that time; otherwise at once.
  virtual void stop(float seconds);
  // Stops at once, as stop(0) of a racer that does not override it; the line
  // goes to log, or nowhere for null: for callers that hold repeated lines back.
  void stopNow(std::ostream* log);
  // Acts only for a delay of exactly 0.
  virtual void restart(float delay);
  // Swaps a Carver for a Boarder and back, keeping the look.
  virtual void toggleAvatar();
  // Throws the racer away from point; ignored while stopped.
  virtual void crash(Vector3 point);
  // The same with its line on log, or on none for null.
  void crash(Vector3 point, std::ostream* log);
  // Starts charging a jump; only on the ground, moving, with no charge running.
  virtual void startBoost();
  virtual void turn(float degrees);
  virtual void accelerate(float dv);
  // groundNormal is (0, 0, 0) where the terrain gives none.
  virtual void update(float dt, Vector3 groundNormal);
  // heightAboveGround is negative below the surface.
  virtual void fall(float dt, float heightAboveGround);

  bool isFlying() const;
  float getSpeed() const { return speed; }
  // Negative values, and any value while stopped, store 0; no upper bound.
  void setSpeed(float v) { speed = (stopped || !(v >= 0.0f)) ? 0.0f : v; }
  bool isStopped() const { return stopped; }
  // Lying after a crash, until its crash time is over.
  bool isDown() const { return crashTimer > 0.0f; }
  bool isReady() const { return ready; }
  std::string getName() const { return name; }
  void setName(const std::string& n) { name = n; }
  Vector3 getHeading() const { return heading; }
  void setHeading(Vector3 h) { heading = h; }
  Vector3 getAirHeading() const { return airHeading; }
  void setAirHeading(Vector3 h) { airHeading = h; }
  float getYaw() const { return yaw; }
  Looks getLooks() const { return {name, avatar->getType(), avatar->getColors()}; }
  // Name, figure and colours together: the figure is built once, and not at
  // all when only the name changes.
  void setLooks(const Looks& looks);
  // Looks from the network, taken at most once a frame, since each change
  // rebuilds the figure: the first offered in a frame is taken at once, a
  // later one waits for the next frame and replaces any that waited. True
  // when taken at once.
  bool offerLooks(const Looks& looks);
  // A new frame: looks that waited are taken now; true when there were any.
  bool beginLooksFrame();
  void setViewAngles(Vector3 angles) { viewAngles = angles; }
  void setAvatarSegments(float n) { avatar->setSegments(n); }
  Avatar& getAvatar() { return *avatar; }
  const Avatar& getAvatar() const { return *avatar; }

  // Where the racer's deletion is told: for removals that peers cause, whose
  // repeated lines are held back.
  void setFarewellLog(std::ostream* log) { farewellLog = log; }

  // Replays a jump impulse (negative is upward) and ends any charge.
  void applyBoost(float v);
  // The jump charge from 0 (empty) to 1 (full).
  float getBoost() const { return boostCharge / kFullCharge; }
  // Whether a charged jump was released since the last call.
  bool takeJumped();

 protected:
  // A new skier whose figure is built as asked.
  explicit Player(FigureBuild build);
  // Takes over another racer: its figure (as the same type), motion, name and
  // lobby state. The timers start afresh.
  Player(const Player& other);

  // The name above the racer, turned to face the camera; null colour means
  // dark blue. Leaves lighting on and texturing as it was.
  void drawNameLabel(const Color* labelColor) const;

  std::unique_ptr<Avatar> avatar;
  Vector3 heading{-1.0f, 0.0f, 0.0f};
  Vector3 airHeading{-1.0f, 0.0f, 0.0f};
  Vector3 viewAngles;
  std::string name;
  float speed = 0.0f;
  float verticalSpeed = 0.0f;
  float airTime = 0.0f;
  float boostCharge = 0.0f;
  int boostDirection = 0;  // -1 charging, +1 running back, 0 idle
  int lastBoostDirection = 0;
  bool jumped = false;
  float yaw = 0.0f;
  bool stopped = false;
  float stopCountdown = 0.0f;
  float crashTimer = 0.0f;
  bool ready = false;

 private:
  std::optional<Looks> waitingLooks;
  bool hasNewLooksThisFrame = false;
  std::ostream* farewellLog = &std::cout;

  // Degrees between a direction and its horizontal part; 0 where that is
  // undefined (no horizontal part), so no NaN reaches heading or position.
  static float steepness(Vector3 direction);
  void bendToSlope(Vector3 groundNormal);
  void land();
};
