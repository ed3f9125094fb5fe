#include "frontend/fans/plot_grid.h"

#include "frontend/parts.h"

namespace frontend {

Layout PlotGrid(int width, int height, int columns, int rows) {
  constexpr int kRoomForLastLine = 2;
  Layout grid = Group().Size(width + kRoomForLastLine, height + kRoomForLastLine);
  for (int column = 0; column <= columns; ++column) {
    grid.Add(VerticalHairline(height).At(width * column / columns, 0).Background(theme::kRaised));
  }
  for (int row = 0; row <= rows; ++row) {
    grid.Add(Hairline(width).At(0, height * row / rows).Background(theme::kRaised));
  }
  return grid;
}

}  // namespace frontend
