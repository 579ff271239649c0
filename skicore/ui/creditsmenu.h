#pragma once
#include "skicore/world/textureobject.h"
#include "skicore/ui/menu.h"

#include <array>
#include <memory>

class BmpImage;

// The lines of the credits screen, in order. A name line begins with a space
// and is drawn in the entry colour; a heading in the selected-entry colour.
inline constexpr std::array<const char*, 7> kCreditsLines = {
    "Programmierung:", "  Jana Sommerfeld", "  Tobias Reif",  "besonderer Dank an:",
    "  Lena Eisner",   "  Matthias Frost",  "  Clara Hagel",
};

// Read relative to the working directory: the game runs in bin/ beside textures/.
inline constexpr const char* kCreditsLogoFile = "../textures/credits.bmp";

// The credits screen: its lines in two colours, without a selection mark or a
// status line, and beside them a board showing the logo's left half on its
// front and its right half on its back. The board turns with whatever
// rotation the caller leaves on the model-view matrix (the menu background's).
class CreditsMenu : public Menu {
 public:
  explicit CreditsMenu(Menu* parent = nullptr);
  ~CreditsMenu() override;
  CreditsMenu(const CreditsMenu&) = delete;
  CreditsMenu& operator=(const CreditsMenu&) = delete;

  void draw() override;
  // A missing or unreadable file leaves the logo empty; nothing is reported.
  // The logo goes to OpenGL at once, so it needs the GL context.
  void loadLogo();

 private:
  void drawLines() const;
  void drawBoard() const;

  std::unique_ptr<BmpImage> logo;
  TextureObject logoTexture;
};
