/*
 * Uses drawingReach as the radius that decides which racers can be left out.
 */
#include "skicore/racers/racersinview.h"

#include "skicore/world/viewvolume.h"

#include <algorithm>

void drawRacersInView(const std::vector<std::unique_ptr<Player>>& racers) {
  const bool mayBeSkipped =
      std::all_of(racers.begin(), racers.end(), [](const auto& racer) { return racer->hasFigureList(); });
  // Built once before the loop: draw pops the matrix it pushes, so the view holds for every racer.
  const ViewVolume view;
  for (std::size_t i = 0; i < racers.size(); ++i) {
    Player& racer = *racers[i];
    const bool isLast = i + 1 == racers.size();
    if (mayBeSkipped && !isLast && !view.mayShow(racer.getPosition(), racer.drawingReach())) continue;
    racer.draw();
  }
}
