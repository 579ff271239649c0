#pragma once
#include <string>
#include <vector>

// A colour as the game shows it.
struct Rgb {
  unsigned char r = 0;
  unsigned char g = 0;
  unsigned char b = 0;
};

// Mixes a toward b by t in 0..1.
Rgb mix(Rgb a, Rgb b, float t);
// Scales every component by factor, clamped to 0..255.
Rgb shade(Rgb colour, float factor);

// A picture being drawn, row 0 at the top.
class Canvas {
 public:
  Canvas(int width, int height, Rgb fill = Rgb());

  int width() const { return m_width; }
  int height() const { return m_height; }
  Rgb at(int x, int y) const;
  // Pixels outside the canvas are ignored, so shapes may run over the edge.
  void set(int x, int y, Rgb colour);
  void fillRect(int x, int y, int w, int h, Rgb colour);
  // A line about thickness pixels wide from (x0, y0) to (x1, y1).
  void drawLine(float x0, float y0, float x1, float y1, float thickness, Rgb colour);
  // Copies source into this canvas with its top left corner at (x, y).
  void paste(const Canvas& source, int x, int y);

  // Writes the picture as a 24-bit BMP file; false when that fails. The game
  // hands a BMP's bytes to OpenGL unchanged as red, green, blue, although a
  // BMP file holds blue, green, red: so each pixel's red goes into the file's
  // blue byte. Other viewers show these files with red and blue swapped.
  bool saveForGame(const std::string& path) const;

 private:
  int m_width;
  int m_height;
  std::vector<Rgb> m_pixels;
};
