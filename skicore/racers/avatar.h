#pragma once
#include "math/color.h"
#include "math/vector3.h"
#include "skicore/world/mesh.h"
#include "skicore/world/texturelist.h"

#include <array>
#include <memory>

// Selects body colours; masks combine the bits, kAll selects all six. The
// configuration file and the player-info message carry these values.
namespace BodyPart {
enum : int { kHair = 1, kSkin = 2, kJacket = 4, kGloves = 16, kTrousers = 32, kShoes = 64, kAll = -1 };
}

// The six body colours in the order the looks message carries them: hair,
// skin, jacket, gloves, trousers, shoes.
using BodyColors = std::array<Color, 6>;

// The figure types as the configuration file and the network carry them.
enum FigureType : int { kBoarderFigure = 0, kCarverFigure = 1 };

// When a figure's display list is built: at once, or at the game's next frame
// for the figures of racers the network announces, which a flood of
// announcements would otherwise build hundreds of times a frame.
enum class FigureBuild { atOnce, atNextFrame };

// A racer's figure, built from GL primitives and GLUT solids and compiled into
// one display list. It faces -x with y up. The list records the texturing
// and lighting state that held while it was built and restores that state
// when called, so figures are rebuilt once the game's GL state is set.
class Avatar : public Mesh {
 public:
  // Players own their figure through this type.
  virtual ~Avatar();
  Avatar& operator=(const Avatar&) = delete;

  virtual FigureType getType() const = 0;

  std::unique_ptr<Vector3> getAnchor() override;
  bool loadTexture(const char* file) override { return loadTextureAt(file, -1); }
  void uploadTexture() override { uploadTextureAt(0); }
  void buildDisplayList() final;

  // More than 3 slices, and only a change rebuilds.
  void setSegments(float n);
  float getSegments() const { return segments; }
  // The colour of exactly one body part; any other value is an error and gives white.
  Color getColor(int mask) const;
  void setColor(Color c, int mask);
  BodyColors getColors() const;
  // All six with one rebuild, and none when nothing changes.
  void setColors(const BodyColors& colors);
  // A random skin or hair colour always differs from the current one.
  void randomizeColors(int mask);
  void rebuild();
  // Builds a figure whose build waited for this frame; true when it did.
  bool buildWaiting();
  // Display lists built by every figure so far: what figures cost is counted
  // by it.
  static unsigned long builtCount();

  // Rereads texture index, or appends a new one for any other index; true
  // even when the file cannot be read.
  bool loadTextureAt(const char* file, int index);
  void uploadTextureAt(unsigned index);

 protected:
  // The look every new figure starts with, and its one vertex at the origin.
  Avatar();
  explicit Avatar(FigureBuild build);
  // Takes the other figure's detail, colours, position and rotation, and
  // whether its build waits; no list and no textures. The subclass builds its
  // own list afterwards.
  Avatar(const Avatar& other);
  // The same with other colours.
  Avatar(const Avatar& other, const BodyColors& colors);

  // The parts that differ between the figures, drawn into the list in the
  // figure's scale: the skis or board with lighting off, then the body.
  // wasLit tells whether lighting was on while the list was built.
  virtual void drawEquipment() = 0;
  virtual void drawBody(bool wasLit) = 0;

  // Shapes shared by both figures, in the current matrix.
  void drawCylinder() const;
  void drawTorso() const;
  // From the shoulder on, along y towards side (1 or -1): the upper arm, the
  // elbow bent by elbowTurnZ about z and 15 degrees about x, the forearm and
  // the gloved hand, whose frame is left on the matrix.
  void drawArm(float side, float elbowTurnZ) const;
  void drawNeck() const;
  void drawFace() const;
  void drawGoggles() const;
  void drawSphere(double radius) const;
  void drawCone(double base, double height) const;

  float segments = 0.0f;
  Color shoesColor;
  Color trousersColor;
  Color jacketColor;
  Color glovesColor;
  Color skinColor;
  Color hairColor;
  Color skinPresets[4];
  Color hairPresets[3];
  TextureList textures;  // empty in the game
  Color equipmentColor;

 private:
  bool isBuildWaiting = false;

  enum class Cap { kBottom, kTop };
  void storeColors(const BodyColors& colors);
  void drawCap(Cap cap) const;
  void drawArmPart() const;
  void drawEllipticSection(Cap cap) const;
  int wholeSegments() const { return static_cast<int>(segments); }
};
