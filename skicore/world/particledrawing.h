#pragma once
#include "math/vector3.h"
#include "skicore/world/particle.h"
#include "skicore/world/viewvolume.h"
#include "skicore/world/windowprojection.h"

#include <GL/gl.h>

#include <cstddef>
#include <vector>

// The two particle kinds' display lists: a particle names its kind by its
// list, and a list holds the kind's colour and shape as one particle draws
// it. The capabilities the particles need switched off are set by
// ParticleRun, which draws the same shapes for a whole run at once.
struct ParticleLists {
  unsigned quadList = 0;
  unsigned flakeList = 0;
  // Enabled when the lists were built, and so enabled again after a run.
  bool wasTextured = false;
  bool wasCulling = false;
  bool wasLit = false;

  // A blue quad facing along z, and a white star drawn twice, crossed, facing
  // along z and x. A list that still exists is emptied and reused; when
  // OpenGL has no name left the message goes to standard output and that kind
  // draws nothing.
  void buildQuadList();
  void buildFlakeList();
  void free();

 private:
  void noteEnabled();
};

// One frame's particles, drawn as their lists would draw them one by one,
// each translated to its position, in the state that calling the list used
// to set: texturing and face culling off, and lighting off for flakes, while
// quads are lit as the lights were before the run, or as at build time once
// a flake has come. The renderer gets them in a few large batches when the
// run ends instead of a call and a matrix each. A particle wholly outside
// the view volume of the current matrices would draw no pixel and is
// skipped. Once the run ends, colour, normal and the capabilities are what
// calling every particle's list would have left.
class ParticleRun {
 public:
  explicit ParticleRun(const ParticleLists& lists);
  ~ParticleRun();
  ParticleRun(const ParticleRun&) = delete;
  ParticleRun& operator=(const ParticleRun&) = delete;

  void draw(const Particle& particle);

 private:
  enum class Kind { none, quad, flake };
  Kind kindOf(const Particle& particle) const;
  void addFlake(Vector3 at);
  static void place(const Vector3* shape, std::size_t count, Vector3 at, std::vector<float>& batch);
  static void drawBatch(const std::vector<float>& batch, Vector3 colour, bool isLit,
                        const std::vector<GLuint>* triangles = nullptr);

  const ParticleLists& lists;
  bool isQuadListValid = false;
  bool isFlakeListValid = false;
  ViewVolume view;
  WindowProjection window;
  std::vector<float> windowX, windowY;  // of the flake being added

  Kind lastKind = Kind::none;
  bool hasFlake = false;  // drawn or skipped
  bool wasLitBefore = false;
  // Vertex positions, x, y and z.
  std::vector<float> quadsBeforeAnyFlake;
  std::vector<float> flakes;
  std::vector<GLuint> flakeTriangles;  // indices into flakes
  std::vector<float> quadsAfterAFlake;
};
