#pragma once
#include "skicore/racers/avatar.h"

// The snowboarder, standing sideways on the board.
class Boarder : public Avatar {
 public:
  Boarder();
  // A Boarder with the look of any figure, so a racer that changes its figure
  // keeps its colours.
  explicit Boarder(const Avatar& look);
  // The same with other colours, built once.
  Boarder(const Avatar& look, const BodyColors& colors);
  Boarder(const Boarder& other) : Boarder(static_cast<const Avatar&>(other)) {}

  FigureType getType() const override { return kBoarderFigure; }

 protected:
  void drawEquipment() override;
  void drawBody(bool wasLit) override;
};
