/*
 * Keeps a figure's colours and segment count and compiles the figure into an OpenGL display list
 * that it owns. Changed colours or segments show only after a rebuild, which deletes the old list
 * and records a new one. A figure told to wait skips its builds until buildWaiting releases it, so
 * changes made before then share a single build.
 */
#include "skicore/racers/avatar.h"

#include "platform/random.h"
#include "skicore/world/displaylists.h"

#include <GL/gl.h>

#include <iostream>

namespace {

constexpr float kDefaultSegments = 4.0f;
constexpr float kMinSegments = 3.0f;
constexpr float kFigureScale = 0.62068963f;  // 1.8 m tall instead of the model's 2.9
const char* const kNoFigureListLeft = "\t!!!!!\nKrass, keine DL's mehr frei?!?\n";

unsigned long figuresBuilt = 0;

float randomUnit() { return static_cast<float>(platform::rand()) / platform::kRandMax; }

// Separate statements fix the order of the draws; as constructor arguments their order would be
// left to the compiler.
Color randomColor() {
  const float red = randomUnit();
  const float green = randomUnit();
  const float blue = randomUnit();
  return Color(red, green, blue);
}

// Draws from the presets until one differs from the current colour.
template <std::size_t kCount>
Color differentPreset(const Color (&presets)[kCount], Color current) {
  // The number of draws depends on the current colour, so equal seeds give equal results only from
  // equal starting colours. The presets must hold at least one other colour, or the loop never
  // ends.
  for (;;) {
    const int draw = platform::rand();
    const Color& candidate = presets[draw % kCount];
    if (!(candidate == current)) return candidate;
  }
}

}  // namespace

Avatar::Avatar()
    : segments(kDefaultSegments),
      shoesColor(0.2f, 0.2f, 0.0f),
      trousersColor(0.8f, 0.4f, 0.0f),
      jacketColor(1.0f, 1.0f, 0.0f),
      glovesColor(0.8f, 0.8f, 0.9f),
      skinColor(1.0f, 0.6f, 0.4f),
      hairColor(0.4f, 0.2f, 0.0f),
      skinPresets{{1.0f, 0.6f, 0.4f}, {0.8f, 0.4f, 0.2f}, {0.4f, 0.2f, 0.1f}, {1.0f, 0.8f, 0.2f}},
      hairPresets{{0.8f, 0.4f, 0.0f}, {0.4f, 0.2f, 0.0f}, {0.0f, 0.0f, 0.0f}},
      equipmentColor(0.0f, 0.13f, 0.5f) {
  const Vertex origin{Vector3(), Color()};
  addVertices(&origin, 1);
}

Avatar::Avatar(FigureBuild build) : Avatar() { isBuildWaiting = build == FigureBuild::atNextFrame; }

// The list name is not taken over, since both destructors would then delete the same list. Nothing
// is compiled here either.
Avatar::Avatar(const Avatar& other) : Avatar() {
  isBuildWaiting = other.isBuildWaiting;
  segments = other.segments;
  shoesColor = other.shoesColor;
  trousersColor = other.trousersColor;
  jacketColor = other.jacketColor;
  glovesColor = other.glovesColor;
  skinColor = other.skinColor;
  hairColor = other.hairColor;
  position = other.position;
  rotation = other.rotation;
}

Avatar::Avatar(const Avatar& other, const BodyColors& colors) : Avatar(other) { storeColors(colors); }

Avatar::~Avatar() {
  if (displayList != 0) glDeleteLists(displayList, 1);
}

std::unique_ptr<Vector3> Avatar::getAnchor() {
  return std::make_unique<Vector3>(vertices.empty() ? Vector3() : vertices.front().position);
}

// A build that waits for the frame leaves the figure without a list until
// then: it draws nothing.
void Avatar::buildDisplayList() {
  if (isBuildWaiting) return;
  // Counted before a name is asked for, so a build that finds no free name counts too.
  ++figuresBuilt;
  displayList = reuseOrNewListName(displayList, std::cout, kNoFigureListLeft);
  if (displayList == 0) return;
  glNewList(displayList, GL_COMPILE);
  // Asked while compiling, so these are the state at build time.
  const bool wasTextured = glIsEnabled(GL_TEXTURE_2D);
  const bool wasLit = glIsEnabled(GL_LIGHTING);
  // Recorded without a push and pop around it here, so the scale acts on the matrix of whoever
  // calls the list.
  glScalef(kFigureScale, kFigureScale, kFigureScale);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  equipmentColor.apply();
  drawEquipment();
  if (wasLit) glEnable(GL_LIGHTING);
  drawBody(wasLit);
  if (wasTextured) glEnable(GL_TEXTURE_2D);
  glEndList();
}

void Avatar::rebuild() {
  if (displayList != 0) glDeleteLists(displayList, 1);
  // Needed when the build still waits: buildDisplayList then returns at once, and a stale name
  // would be deleted a second time later.
  displayList = 0;
  buildDisplayList();
}

bool Avatar::buildWaiting() {
  if (!isBuildWaiting) return false;
  // Cleared first, or buildDisplayList would return without building.
  isBuildWaiting = false;
  buildDisplayList();
  return true;
}

unsigned long Avatar::builtCount() { return figuresBuilt; }

void Avatar::setSegments(float n) {
  // The negated test also turns away NaN, and 3 itself is refused.
  if (!(n > kMinSegments) || n == segments) return;
  segments = n;
  rebuild();
}

// Takes exactly one part; a combined mask matches no case and ends in the error message.
Color Avatar::getColor(int mask) const {
  switch (mask) {
    case BodyPart::kHair: return hairColor;
    case BodyPart::kSkin: return skinColor;
    case BodyPart::kJacket: return jacketColor;
    case BodyPart::kGloves: return glovesColor;
    case BodyPart::kTrousers: return trousersColor;
    case BodyPart::kShoes: return shoesColor;
    default:
      std::cerr << "Avatar::getColor(index = " << mask << "): Fehler, falscher Index!\n";
      return Color();
  }
}

void Avatar::setColor(Color c, int mask) {
  // Independent tests, so one call can colour several parts for a single rebuild.
  if (mask & BodyPart::kHair) hairColor = c;
  if (mask & BodyPart::kSkin) skinColor = c;
  if (mask & BodyPart::kJacket) jacketColor = c;
  if (mask & BodyPart::kGloves) glovesColor = c;
  if (mask & BodyPart::kTrousers) trousersColor = c;
  if (mask & BodyPart::kShoes) shoesColor = c;
  rebuild();
}

BodyColors Avatar::getColors() const {
  return {hairColor, skinColor, jacketColor, glovesColor, trousersColor, shoesColor};
}

void Avatar::setColors(const BodyColors& colors) {
  // Spares the rebuild when the same colours are set again.
  if (colors == getColors()) return;
  storeColors(colors);
  rebuild();
}

void Avatar::storeColors(const BodyColors& colors) {
  // The indices must follow the order in which getColors lists the parts.
  hairColor = colors[0];
  skinColor = colors[1];
  jacketColor = colors[2];
  glovesColor = colors[3];
  trousersColor = colors[4];
  shoesColor = colors[5];
}

// The order of the draws is part of the game: seeded network races build the
// same bots on every machine only if every figure draws the same way.
void Avatar::randomizeColors(int mask) {
  if (mask & BodyPart::kShoes) shoesColor = randomColor();
  if (mask & BodyPart::kGloves) glovesColor = randomColor();
  if (mask & BodyPart::kJacket) jacketColor = randomColor();
  if (mask & BodyPart::kTrousers) trousersColor = randomColor();
  if (mask & BodyPart::kSkin) skinColor = differentPreset(skinPresets, skinColor);
  if (mask & BodyPart::kHair) hairColor = differentPreset(hairPresets, hairColor);
  rebuild();
}

bool Avatar::loadTextureAt(const char* file, int index) {
  textures.loadAt(file, index);
  return true;
}

void Avatar::uploadTextureAt(unsigned index) { textures.bindAt(index); }
