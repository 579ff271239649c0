#pragma once
#include <iostream>

// The error line of an operation that refuses to run and leaves the image as
// it was. Error lines are printed whatever m_verbose says.
inline void reportRefusal(const char* operation, const char* reason) {
  std::cout << "Error in " << operation << ": " << reason << std::endl;
}

// The reasons shared by several operations.
constexpr const char* kNoValues = "the image has no values";
constexpr const char* kNoChannels = "the image has no channels";
constexpr const char* kTooLarge = "the result would be too large";
constexpr const char* kNoMemory = "not enough memory";

// Why an image without a buffer has no values to work on.
inline const char* missingValuesReason(int channels) { return channels == 0 ? kNoChannels : kNoValues; }
