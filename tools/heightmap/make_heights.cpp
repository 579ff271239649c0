// Writes the game's built-in height table (skicore/world/heighttable.cpp) to
// standard output: 81 x 81 points 25 m apart around a pyramid-shaped Alpine
// summit, as easting, northing and altitude in map-grid metres.
//
//   g++ -std=c++17 -O2 -Wall -Wextra -o make_heights tools/heightmap/make_heights.cpp
//   ./make_heights > skicore/world/heighttable.cpp
//
// The shape is made, not measured: four steep faces (north, east, south and
// west) meeting in four ridges (north-east, south-east, south-west and
// north-west), a short summit ridge running west, faces that are steepest near
// the top and flatten toward the glaciers, and a little deterministic
// roughness below. A smooth correction then passes the surface exactly
// through the points the game relies on (the summit, its neighbours, the four
// corners and the lowest point). The program checks the rules the game needs
// and writes nothing when one fails.
#include "math/angles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSide = 81;
constexpr double kSpacing = 25.0;
constexpr double kWestEasting = 616000.0;
constexpr double kNorthNorthing = 92700.0;
constexpr int kSummitRow = 41;
constexpr int kSummitColumn = 42;
constexpr double kSummitAltitude = 4478.0;
constexpr double kFinishAltitude = kSummitAltitude - 850.0;

// Local metres: x east and z north of the summit.
double localX(int column) { return kSpacing * column - kSpacing * kSummitColumn; }
double localZ(int row) { return kSpacing * kSummitRow - kSpacing * row; }

// One face: the direction it faces (degrees clockwise from north) and how it
// falls with the distance t from the crest along that direction. Its slope is
// farSlope + extraSlope * exp(-t / reach): steep high up, gentler below. Just
// below the crest it is rounded off, times 1 - capShare * exp(-t / kCapReach),
// so that the summit's neighbours lie where the game expects them.
struct Face {
  double azimuth;
  double farSlope;
  double extraSlope;
  double reach;
  double capShare;
};

const Face kFaces[] = {
    {-12.0, 0.60, 1.80, 350.0, 0.70},  // north face
    {78.0, 0.66, 1.65, 380.0, 0.80},   // east face
    {172.0, 0.58, 1.95, 320.0, 0.20},  // south face
    {262.0, 0.56, 1.75, 360.0, 0.45},  // west face
};
constexpr double kCapReach = 30.0;

// The summit ridge: from the summit west-north-west, sinking gently.
constexpr double kRidgeEndX = -80.0;
constexpr double kRidgeEndZ = 40.0;
constexpr double kRidgeDrop = 30.0;

// How much the ridges are rounded: metres, plus metres per metre from the summit.
constexpr double kRidgeSharpness = 2.0;
constexpr double kRidgeRounding = 0.04;

// Beyond the faces the ridges sink toward the valleys: extra depth by distance.
constexpr double kValleyStart = 600.0;
constexpr double kValleyFull = 1450.0;
constexpr double kValleyDepth = 380.0;

// The glacier tongue that leaves the area at its lowest point, (600, -975).
constexpr double kTongueX = 600.0;
constexpr double kTongueZ = -975.0;
constexpr double kTongueWidth = 220.0;
constexpr double kTongueLength = 420.0;
constexpr double kTongueDepth = 170.0;

// The integral of that slope from 0 to t; behind the face (t < 0) a gentle rise.
double fall(const Face& f, double t) {
  if (t <= 0.0) return f.farSlope * (1.0 - f.capShare) * t;
  const double a = f.farSlope, b = f.extraSlope, c = f.capShare;
  const double both = 1.0 / (1.0 / f.reach + 1.0 / kCapReach);
  return a * t + b * f.reach * (1.0 - std::exp(-t / f.reach)) - c * a * kCapReach * (1.0 - std::exp(-t / kCapReach)) -
         c * b * both * (1.0 - std::exp(-t / both));
}

double smoothstep(double a, double b, double v) {
  double t = std::clamp((v - a) / (b - a), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// Deterministic value noise in -1..1.
double lattice(int64_t i, int64_t j, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(i * 73856093) ^ static_cast<uint32_t>(j * 19349663) ^ seed;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return (h & 0xFFFFu) / 32767.5 - 1.0;
}

double valueNoise(double x, double z, double cell, uint32_t seed) {
  double gx = x / cell, gz = z / cell;
  int64_t i = static_cast<int64_t>(std::floor(gx)), j = static_cast<int64_t>(std::floor(gz));
  double fx = smoothstep(0.0, 1.0, gx - i), fz = smoothstep(0.0, 1.0, gz - j);
  double a = lattice(i, j, seed), b = lattice(i + 1, j, seed);
  double c = lattice(i, j + 1, seed), d = lattice(i + 1, j + 1, seed);
  return (a + (b - a) * fx) * (1.0 - fz) + (c + (d - c) * fx) * fz;
}

double shape(double x, double z) {
  // Distance from the summit ridge instead of the summit point.
  double len2 = kRidgeEndX * kRidgeEndX + kRidgeEndZ * kRidgeEndZ;
  double t = std::clamp((x * kRidgeEndX + z * kRidgeEndZ) / len2, 0.0, 1.0);
  double qx = x - t * kRidgeEndX, qz = z - t * kRidgeEndZ;
  double crest = kSummitAltitude - kRidgeDrop * t;

  // The deepest fall of the four faces makes the ridges where two faces meet.
  // A soft maximum rounds them off, more so the farther down they run.
  double r = std::hypot(x, z);
  double falls[4];
  double deepest = -1e9;
  for (int i = 0; i < 4; ++i) {
    double a = kFaces[i].azimuth * kPiDouble / 180.0;
    falls[i] = fall(kFaces[i], qx * std::sin(a) + qz * std::cos(a));
    deepest = std::max(deepest, falls[i]);
  }
  double rounding = kRidgeSharpness + kRidgeRounding * r;
  double sum = 0.0;
  for (double f : falls) sum += std::exp((f - deepest) / rounding);
  deepest += rounding * std::log(sum);
  double roughness = smoothstep(120.0, 800.0, r) *
                     (22.0 * valueNoise(x, z, 170.0, 0x9e3779b9u) + 9.0 * valueNoise(x, z, 65.0, 0x7f4a7c15u));
  double tx = (x - kTongueX) / kTongueWidth, tz = (z - kTongueZ) / kTongueLength;
  // V-shaped across, so that its floor is the lowest point whatever the slope around.
  double tongue = kTongueDepth * std::exp(-std::fabs(tx) - tz * tz);
  return crest - deepest - kValleyDepth * smoothstep(kValleyStart, kValleyFull, r) - tongue + roughness;
}

// A point the surface must pass through exactly, and how far its correction
// reaches.
struct Anchor {
  int row;
  int column;
  double altitude;
  double radius;
};

const Anchor kAnchors[] = {
    {41, 42, 4478.00, 16.0}, {40, 40, 4460.78, 16.0}, {40, 42, 4447.89, 16.0}, {42, 42, 4427.30, 16.0},
    {41, 41, 4464.41, 16.0}, {41, 43, 4453.22, 16.0}, {0, 0, 3432.70, 420.0},  {0, 80, 3066.69, 420.0},
    {80, 0, 3257.72, 420.0}, {80, 80, 3156.11, 420.0}, {80, 66, 3036.80, 260.0},
};
constexpr int kAnchorCount = sizeof(kAnchors) / sizeof(kAnchors[0]);
constexpr int kLowestAnchor = kAnchorCount - 1;

double kernel(const Anchor& a, double x, double z) {
  double dx = x - localX(a.column), dz = z - localZ(a.row);
  return std::exp(-(dx * dx + dz * dz) / (a.radius * a.radius));
}

// Weights w with sum_k w_k kernel_k(anchor_i) = residual_i (Gaussian elimination).
std::vector<double> correctionWeights() {
  const int n = kAnchorCount;
  std::vector<std::vector<double>> m(n, std::vector<double>(n + 1));
  for (int i = 0; i < n; ++i) {
    double x = localX(kAnchors[i].column), z = localZ(kAnchors[i].row);
    for (int k = 0; k < n; ++k) m[i][k] = kernel(kAnchors[k], x, z);
    m[i][n] = kAnchors[i].altitude - shape(x, z);
  }
  for (int c = 0; c < n; ++c) {
    int pivot = c;
    for (int r = c + 1; r < n; ++r)
      if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
    std::swap(m[c], m[pivot]);
    for (int r = 0; r < n; ++r) {
      if (r == c) continue;
      double f = m[r][c] / m[c][c];
      for (int k = c; k <= n; ++k) m[r][k] -= f * m[c][k];
    }
  }
  std::vector<double> w(n);
  for (int i = 0; i < n; ++i) w[i] = m[i][n] / m[i][i];
  return w;
}

bool fails(const char* rule) {
  std::fprintf(stderr, "make_heights: %s\n", rule);
  return true;
}

}  // namespace

int main() {
  const std::vector<double> w = correctionWeights();
  // Altitudes in hundredths of a metre: at most two decimals by construction.
  std::vector<long> centi(kSide * kSide);
  for (int row = 0; row < kSide; ++row) {
    for (int column = 0; column < kSide; ++column) {
      double x = localX(column), z = localZ(row);
      double h = shape(x, z);
      for (int k = 0; k < kAnchorCount; ++k) h += w[k] * kernel(kAnchors[k], x, z);
      centi[row * kSide + column] = std::lround(h * 100.0);
    }
  }
  for (const Anchor& a : kAnchors) centi[a.row * kSide + a.column] = std::lround(a.altitude * 100.0);

  bool hasFailed = false;
  const int summit = kSummitRow * kSide + kSummitColumn;
  const int lowest = kAnchors[kLowestAnchor].row * kSide + kAnchors[kLowestAnchor].column;
  int snow = 0, rock = 0, green = 0;
  for (int i = 0; i < kSide * kSide; ++i) {
    if (i != summit && centi[i] >= centi[summit]) hasFailed = fails("the summit is not the one highest point");
    if (i != lowest && centi[i] <= centi[lowest]) hasFailed = fails("the lowest point is not the one lowest point");
    int row = i / kSide, column = i % kSide;
    bool isBorder = row == 0 || column == 0 || row == kSide - 1 || column == kSide - 1;
    if (isBorder && centi[i] >= std::lround(kFinishAltitude * 100.0))
      hasFailed = fails("a border point lies above the finish height");
    if (centi[i] >= 360000)
      ++snow;
    else if (centi[i] >= 330000)
      ++rock;
    else
      ++green;
  }
  std::fprintf(stderr, "make_heights: snow %d, rock %d, green %d of %d points\n", snow, rock, green, kSide * kSide);
  if (snow < 600 || rock < 600 || green < 600) hasFailed = fails("an altitude band is too small");
  if (hasFailed) return 1;

  std::printf(
      "// Generated by tools/heightmap/make_heights.cpp; do not edit. To remake:\n"
      "//   g++ -std=c++17 -O2 -Wall -Wextra -o make_heights tools/heightmap/make_heights.cpp\n"
      "//   ./make_heights > skicore/world/heighttable.cpp\n"
      "// A made (not measured) pyramid-shaped summit that passes exactly through\n"
      "// the summit, its four neighbours, the point (40, 40), the four corners and\n"
      "// the lowest point (80, 66). Entries: easting, northing, altitude in metres.\n"
      "#include \"skicore/heighttable.h\"\n\n"
      "const HeightTable heightTable = {{\n");
  for (int row = 0; row < kSide; ++row) {
    std::printf("    // row %d\n", row);
    for (int column = 0; column < kSide; ++column) {
      long c = centi[row * kSide + column];
      std::printf("%s{%.1ff, %.1ff, %ld.%02ldf},%s", column % 3 == 0 ? "    " : " ",
                  kWestEasting + kSpacing * column, kNorthNorthing - kSpacing * row, c / 100, c % 100,
                  column % 3 == 2 || column == kSide - 1 ? "\n" : "");
    }
  }
  std::printf("}};\n");
  return 0;
}
