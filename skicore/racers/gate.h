#pragma once
#include "math/color.h"
#include "math/vector3.h"
#include "skicore/world/worldobject.h"

// One slalom gate: two posts under a double crossbar. While it is the gate to
// pass it counts down its seconds and shows the course's marker above it.
class Gate : public WorldObject {
 public:
  static constexpr float kSecondsToPass = 25.0f;
  // Bits of getStatus; 0 means active and still running.
  static constexpr int kStatusInactive = 1;
  static constexpr int kStatusTimedOut = 2;

  explicit Gate(bool active);
  ~Gate() override;
  Gate(const Gate&) = delete;
  Gate& operator=(const Gate&) = delete;

  ObjectKind getKind() const override { return ObjectKind::Gate; }
  void draw() override;

  // poles: the posts and crossbars, rebuilt at once; otherwise the marker.
  void setColor(Color c, bool poles);
  // Activating always starts a fresh countdown; deactivating keeps the timer.
  void setActive(bool isActive);
  int getStatus() const;
  // Counts down only while active and running, and stops at 0.
  void tick(float dt);
  float getTimer() const { return timer; }
  void setTimer(float seconds) { timer = seconds; }
  // The course's marker shape; the course owns and deletes it.
  void setMarkerList(unsigned list) { markerList = list; }

  // Turns the gate (about y only) to face along a horizontal step, the way
  // the course lines its gates up; a zero step leaves it as it is.
  void faceAlong(Vector3 step);

 private:
  void buildDisplayList();

  bool active = false;
  Color poleColor;
  Color markerColor;
  float timer = kSecondsToPass;
  unsigned displayList = 0;
  unsigned markerList = 0;
};
