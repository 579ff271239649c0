#pragma once
#include "math/vector3.h"

// One snow particle. The scale and drift amplitude are its kind's, shared by
// every particle of an emitter.
struct Particle {
  unsigned displayList = 0;
  Vector3 position;
  const Vector3* velocityScale = nullptr;
  const Vector3* jitterAmplitude = nullptr;
  Vector3 jitter;  // random drift in m/s, drawn anew every kDriftInterval
  float age = 0.0f;  // seconds since the drift was drawn
};
