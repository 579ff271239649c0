/*
 * Builds the mountain's mesh, its textures and its display lists, one list for the whole mesh and
 * one for each cell. The constructor turns the height table into vertices, loads the textures and
 * compiles the whole list; only then can the cell lists be made, since they read those vertices
 * and bind those textures. Vertices and cell lists then go to the cell grid, which answers the
 * height and normal queries.
 */
#include "skicore/world/terrain.h"

#include "skicore/world/displaylists.h"
#include "skicore/world/terrainvertices.h"

#include <GL/gl.h>

#include <cmath>
#include <iostream>
#include <vector>

namespace {

// Loaded in this order, so that the indices are those of TerrainTexture.
const char* const kTextureFiles[] = {"../textures/tree.bmp", "../textures/rock.bmp", "../textures/snow.bmp"};

constexpr int kAnchorVertex = 40;
constexpr int kCentreRow = 40;
constexpr int kCentreColumn = 40;
constexpr float kNormalFreeRadius = 0.001f;
constexpr int kLastGridIndex = kHeightTableSide - 1;

void emitWithTexCoord(float s, float t, const Vertex& v) {
  glTexCoord2f(s, t);
  v.emit();
}

}  // namespace

Terrain::Terrain(int* visibleQuads_, unsigned* visibleQuadCount_, const HeightTable& table)
    : visibleQuads(visibleQuads_), visibleQuadCount(visibleQuadCount_) {
  buildMesh(table);
  buildQuads();
}

Terrain::~Terrain() {
  // The cells' lists are this terrain's too.
  for (int i = 0; i < kCellCount; ++i)
    if (quads[i].getDisplayList() != 0) glDeleteLists(quads[i].getDisplayList(), 1);
  if (displayList != 0) glDeleteLists(displayList, 1);
}

const Vertex& Terrain::gridVertex(int row, int column) const { return vertices[gridIndex(row, column)]; }

void Terrain::buildMesh(const HeightTable& table) {
  const std::vector<Vertex> grid = buildTerrainVertices(table);
  addVertices(grid.data(), static_cast<unsigned>(grid.size()));
  // The textures come before the lists: an upload may not run between glNewList and glEndList, and
  // binding a texture that is not loaded yet would leave no bind in the list.
  for (const char* file : kTextureFiles) loadTexture(file);
  buildDisplayList();
}

void Terrain::buildDisplayList() {
  const unsigned list = reuseOrNewListName(displayList, std::cout);
  if (list == 0) return;
  displayList = list;
  glNewList(displayList, GL_COMPILE);
  // No texture has index -1, so the very first vertex binds one. Later rows start with the last
  // texture still current and bind only on a change.
  int currentTexture = -1;
  for (int s = 0; s < kCellRows; ++s) {
    glBegin(GL_TRIANGLE_STRIP);
    for (int c = 0; c < kCellColumns; ++c) {
      const int k = textureIndexOf(gridVertex(s + 1, c).color);
      if (k != currentTexture) {
        // Textures cannot change inside glBegin/glEnd: end the strip, bind,
        // and start it again from the previous column.
        glEnd();
        uploadTextureAt(static_cast<unsigned>(k));
        currentTexture = k;
        glBegin(GL_TRIANGLE_STRIP);
        if (c > 0) {
          emitWithTexCoord((s % 5 + 1) / 4.0f, ((c - 1) % 5) / 4.0f, gridVertex(s + 1, c - 1));
          emitWithTexCoord((s % 5) / 4.0f, ((c - 1) % 5) / 4.0f, gridVertex(s, c - 1));
        }
      }
      // The second coordinate alternates between 0 and 1 from column to column, so each cell spans
      // the texture once and its neighbour shows it mirrored.
      emitWithTexCoord(1.0f, static_cast<float>(c % 2), gridVertex(s + 1, c));
      emitWithTexCoord(0.0f, static_cast<float>(c % 2), gridVertex(s, c));
    }
    glEnd();
  }
  glEndList();
}

void Terrain::buildQuads() {
  std::vector<unsigned> lists(kCellCount, 0);
  for (int i = 0; i < kCellCount; ++i) {
    const unsigned list = newListName(std::cout);
    if (list == 0) break;  // no names left: the remaining cells get no list
    // Cells are numbered row by row: i = 165 gives row 2, column 5.
    compileCellList(list, i / kCellColumns, i % kCellColumns);
    lists[i] = list;
  }
  // The ground is built for every cell, listed or not, so that height and
  // normal queries never depend on OpenGL.
  quads.build(vertices, lists);
}

void Terrain::compileCellList(unsigned list, int row, int column) const {
  // The south-east corner decides the texture of the whole cell. Row 0 is never looked up here, so
  // the two marker colours in it choose no texture.
  const int k = textureIndexOf(gridVertex(row + 1, column + 1).color);
  glNewList(list, GL_COMPILE);
  uploadTextureAt(static_cast<unsigned>(k));
  glBegin(GL_TRIANGLE_STRIP);
  emitWithTexCoord(0.0f, 0.0f, gridVertex(row + 1, column));
  emitWithTexCoord(0.0f, 1.0f, gridVertex(row, column));
  emitWithTexCoord(1.0f, 0.0f, gridVertex(row + 1, column + 1));
  emitWithTexCoord(1.0f, 1.0f, gridVertex(row, column + 1));
  glEnd();
  glEndList();
}

std::unique_ptr<Vector3> Terrain::getAnchor() {
  // The caller gets a copy, which does not follow later moves of the mesh.
  return std::make_unique<Vector3>(vertices[kAnchorVertex].position);
}

// -1 is no valid index, so the list appends.
bool Terrain::loadTexture(const char* file) { return loadTextureAt(file, -1); }

void Terrain::uploadTexture() { uploadTextureAt(0); }

bool Terrain::loadTextureAt(const char* file, int index) {
  textures.loadAt(file, index);
  return true;
}

Vector3 Terrain::getGroundNormal(Vector3 p) const {
  // Each coordinate is tested alone, which makes this a cube and not a sphere: (0.0009, 0.0009,
  // 0.0009) still gives the zero vector.
  if (std::fabs(p.x) < kNormalFreeRadius && std::fabs(p.y) < kNormalFreeRadius && std::fabs(p.z) < kNormalFreeRadius)
    return Vector3();
  return quads.groundNormal(p);
}

void Terrain::getCorners(Vector3& northWest, Vector3& northEast, Vector3& southEast, Vector3& southWest) const {
  northWest = gridVertex(0, 0).position;
  northEast = gridVertex(0, kLastGridIndex).position;
  southEast = gridVertex(kLastGridIndex, kLastGridIndex).position;
  southWest = gridVertex(kLastGridIndex, 0).position;
}

void Terrain::recentre(Vector3 a) {
  const Vector3 d = gridVertex(kCentreRow, kCentreColumn).position - a;
  move(d.x, d.y, d.z);
}
