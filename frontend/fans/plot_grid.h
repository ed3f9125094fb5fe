#pragma once

#include "frontend/tree/layout.h"

namespace frontend {

// The lines of a plot of that size, the outer ones included.
Layout PlotGrid(int width, int height, int columns, int rows);

}  // namespace frontend
