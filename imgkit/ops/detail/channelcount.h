#pragma once
#include <type_traits>

// Runs body with the channel count as a constant where it is 1, the common
// case, so that the compiler can drop the channel loop and vectorize what is
// left; with any other count body gets 0 and reads the count at run time.
// Both run the very same loops in the very same order.
template <typename Body>
void withChannelCount(int channels, Body body) {
  if (channels == 1) {
    body(std::integral_constant<int, 1>{});
  } else {
    body(std::integral_constant<int, 0>{});
  }
}

// The count a body works with: the constant, or else the run-time one.
template <int kFixed>
constexpr int channelCount(int channels) {
  return kFixed > 0 ? kFixed : channels;
}
