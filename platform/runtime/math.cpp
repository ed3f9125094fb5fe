#include "platform/runtime/math.h"

#include <cmath>

#include "platform/runtime/library_guard.h"

namespace platform {

double Sin(double radians) {
  const LibraryGuard guard;
  return std::sin(radians);
}

double Cos(double radians) {
  const LibraryGuard guard;
  return std::cos(radians);
}

double Atan2(double y, double x) {
  const LibraryGuard guard;
  return std::atan2(y, x);
}

double Pow(double base, double exponent) {
  const LibraryGuard guard;
  return std::pow(base, exponent);
}

double Exp(double exponent) {
  const LibraryGuard guard;
  return std::exp(exponent);
}

}  // namespace platform
