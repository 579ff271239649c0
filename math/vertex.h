#pragma once
#include "math/color.h"
#include "math/vector3.h"

// A mesh vertex. A zero normal means "no normal": emitting it sends none, so
// OpenGL keeps the previous vertex's normal.
struct Vertex {
  Vector3 position;
  Vector3 normal;
  Color color;

  Vertex() = default;
  Vertex(Vector3 position_, Color color_) : position(position_), color(color_) {}
  Vertex(Vector3 position_, Vector3 normal_, Color color_)
      : position(position_), normal(normal_), color(color_) {}

  Vector3 getPosition() const { return position; }
  Vector3 getNormal() const { return normal; }
  Color getColor() const { return color; }
  void setNormal(Vector3 n) { normal = n; }
  void setColor(Color c) { color = c; }

  // Called between glBegin and glEnd, or while a display list is compiled.
  void emitPosition() const;
  void emitColor() const;
  void emitNormal() const;
  void emitColored() const;
  void emitLit() const;
  void emit() const;

  // These move the position only; normal and colour stay this vertex's.
  Vertex operator+(Vector3 d) const { return withPosition(position + d); }
  Vertex operator-(Vector3 d) const { return withPosition(position - d); }
  Vertex operator*(float s) const { return withPosition(position * s); }
  Vertex operator+(const Vertex& o) const { return withPosition(position + o.position); }
  Vertex operator-(const Vertex& o) const { return withPosition(position - o.position); }
  Vertex operator*(const Vertex& o) const { return withPosition(position * o.position); }

 private:
  Vertex withPosition(Vector3 p) const { return Vertex(p, normal, color); }
};
