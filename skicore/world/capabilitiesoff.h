#pragma once

// Switches OpenGL capabilities off and, when destroyed, on again those that
// were on when they were switched off.
class CapabilitiesOff {
 public:
  CapabilitiesOff() = default;
  CapabilitiesOff(bool texturing, bool culling, bool lighting) { switchOff(texturing, culling, lighting); }
  ~CapabilitiesOff();
  CapabilitiesOff(const CapabilitiesOff&) = delete;
  CapabilitiesOff& operator=(const CapabilitiesOff&) = delete;

  void switchOff(bool texturing, bool culling, bool lighting);

 private:
  void turnOff(unsigned cap);

  unsigned wasOn[3] = {};
  int count = 0;
};
