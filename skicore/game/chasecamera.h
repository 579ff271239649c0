#pragma once
#include "math/vector3.h"

#include <functional>

// The camera arithmetic of the frame tick, apart from OpenGL: the camera
// modes, the easing of requested turns, the angle wraps and where the chase
// camera stands behind the viewed racer.
namespace chasecamera {

// The modes as the menu and the configuration file number them; the mode
// itself is never stored, only its offset.
constexpr int kEyeCam = 1;
constexpr int kHeadCam = 2;
constexpr int kHeliCam = 4;

// The offset of a mode. Any other mode says so on the error stream and gives
// the HeadCam offset.
Vector3 offsetForMode(int mode);

// The camera turns towards a requested rotation at no more than this many
// degrees per second about each axis.
constexpr float kEasingDegreesPerSecond = 60.0f;

// Moves at most kEasingDegreesPerSecond x dt of each pending component into
// the angles; a remainder smaller than that is applied at once.
void easeRotation(Vector3& pending, Vector3& angles, float dt);

// A pending rotation is kept within [-180, 180]: each component above 180
// loses 360 and each below -180 gains 360, once.
Vector3 wrapPendingRotation(Vector3 pending);
// The menu background only ever turns one way: a component above 180 loses
// 360, once, and there is no lower wrap.
Vector3 wrapMenuAngles(Vector3 angles);

// The camera stays this high above the ground and, until the finish, looks
// down on the racer at least this steeply.
constexpr float kLowestCameraHeight = 0.5f;
constexpr float kLeastPitchDegrees = 40.0f;

struct ChaseView {
  Vector3 camera;  // the camera's place in the world, lifted above the ground
  float pitch;     // degrees the view looks down on the racer
};

// The camera behind a racer at p, at offset turned by -yawDegrees about the
// vertical axis. The lift changes only the pitch: the drawn view keeps the
// plain offset.
ChaseView chaseView(Vector3 p, Vector3 offset, float yawDegrees,
                    const std::function<float(Vector3)>& heightAboveGround, bool isFinished);

}  // namespace chasecamera
