#pragma once

namespace imgkit {

constexpr float square(float x) { return x * x; }

}  // namespace imgkit
