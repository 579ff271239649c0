#include "skicore/world/obstacledrawing.h"

#include "skicore/world/rock.h"
#include "skicore/world/tree.h"
#include "skicore/world/viewvolume.h"

#include <GL/gl.h>

namespace {

// Without its list an obstacle draws only its label, which enables texturing
// again only if it was on before: what it leaves depends on what came before.
template <typename Model>
bool hasItsModel() {
  return Model::getInstanceCount() == 0 || glIsList(Model::getDisplayList());
}

}  // namespace

void drawObstaclesInView(const std::vector<std::unique_ptr<WorldObject>>& obstacles) {
  const bool mayBeSkipped = hasItsModel<Rock>() && hasItsModel<Tree>();
  const ViewVolume view;
  for (std::size_t i = 0; i < obstacles.size(); ++i) {
    WorldObject& obstacle = *obstacles[i];
    const bool isLast = i + 1 == obstacles.size();
    if (mayBeSkipped && !isLast && !view.mayShow(obstacle.getPosition(), kObstacleReach)) continue;
    obstacle.draw();
  }
}
