#pragma once
#include "math/vector3.h"
#include "skicore/world/heighttable.h"
#include "skicore/world/mesh.h"
#include "skicore/world/terraincells.h"
#include "skicore/world/texturelist.h"

#include <array>
#include <memory>
#include <vector>

// The mountain: 81 x 81 vertices from a height table, the summit at the origin,
// x east, y up, z north. It is drawn whole from one list (the menu background)
// or, in a race, cell by cell from the visible-cell list, which the game owns
// and the terrain rewrites every race frame by culling against the view.
class Terrain final : public Mesh {
 public:
  // visibleQuads has room for kCellCount cell numbers; *visibleQuadCount is
  // its length (0 at first). Both stay the caller's and must outlive the
  // terrain. Needs a current OpenGL context; loads its three textures from
  // "../textures/".
  Terrain(int* visibleQuads, unsigned* visibleQuadCount, const HeightTable& table = heightTable);
  ~Terrain();

  // Vertex 40, the middle of the northern edge.
  std::unique_ptr<Vector3> getAnchor() override;
  // Appends a texture; always true.
  bool loadTexture(const char* file) override;
  void uploadTexture() override;
  // The whole mountain in one list, without the easternmost column of cells.
  void buildDisplayList() override;

  float getHeightAboveGround(Vector3 p) const { return quads.heightAboveGround(p); }
  // The ground triangle's unit normal under p; zero within 0.001 of the origin.
  Vector3 getGroundNormal(Vector3 p) const;
  static int getQuadIndex(Vector3 p) { return TerrainCells::indexAt(p); }

  // Reads the file again into texture index, or appends it when there is no
  // such texture, and hands it to OpenGL. Always true, whether or not the
  // file could be read.
  bool loadTextureAt(const char* file, int index);
  // Makes texture index current (binds its texture object); nothing when
  // there is no such texture.
  void uploadTextureAt(unsigned index) const { textures.bindAt(index); }

  // Vertex positions 0, 80, 6560 and 6480.
  void getCorners(Vector3& northWest, Vector3& northEast, Vector3& southEast, Vector3& southWest) const;
  // Moves the mesh by the position of vertex (40, 40) minus a.
  void recentre(Vector3 a);

  // Culls (updateVisibleQuads) and draws the listed cells. Called right after
  // the camera is set, before any object transform.
  void drawVisible(Vector3 viewer);
  // Flood fill from the viewer's cell over cells inside the view frustum,
  // starting from the previous frame's list; the viewer's cell and its eight
  // neighbours always stay listed.
  void updateVisibleQuads(Vector3 viewer);
  // The six planes (right, left, bottom, top, near, far) of the current
  // OpenGL matrices, in model-view coordinates.
  void extractFrustum();
  static void frustumFromMatrices(const float modelView[16], const float projection[16], float planes[6][4]);
  // index + 1, - 1, + 79, + 80, + 81, - 79, - 80, - 81, wrapped over the whole
  // index range (not the grid): on an edge the neighbours come from the next
  // row or the opposite edge.
  static std::array<int, 8> getNeighbours(int index);
  static int wrapQuadIndex(int index);
  void printVisibility() const;

  const TerrainCells& getCells() const { return quads; }
  const TextureList& getTextures() const { return textures; }
  unsigned getDisplayList() const { return displayList; }

 private:
  void buildMesh(const HeightTable& table);
  void buildQuads();
  void compileCellList(unsigned list, int row, int column) const;
  const Vertex& gridVertex(int row, int column) const;
  std::vector<bool> listedCells() const;
  void fillVisibleList(MarkerPass& markers);
  void removeClipped(int start, MarkerPass& markers);
  void appendUntested(int start);

  TextureList textures;
  TerrainCells quads;
  int* visibleQuads;
  unsigned* visibleQuadCount;
  float frustum[6][4] = {};
};
