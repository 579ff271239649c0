#pragma once
#include "skicore/racers/avatar.h"

// The skier: two skis, two poles, knees bent, leaning forward.
class Carver : public Avatar {
 public:
  Carver();
  explicit Carver(FigureBuild build);
  // A Carver with the look of any figure, so a racer that changes its figure
  // keeps its colours.
  explicit Carver(const Avatar& look);
  // The same with other colours, built once.
  Carver(const Avatar& look, const BodyColors& colors);
  Carver(const Carver& other) : Carver(static_cast<const Avatar&>(other)) {}

  FigureType getType() const override { return kCarverFigure; }

 protected:
  void drawEquipment() override;
  void drawBody(bool wasLit) override;

 private:
  void drawPoleBasket(bool wasLit) const;
};
