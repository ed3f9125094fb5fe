#pragma once

// The C library's maths, made safe to call from anywhere in a firmware image. std::sqrt, std::abs,
// std::min and std::max compile to instructions and need no wrapper.

namespace platform {

inline constexpr double kPi = 3.14159265358979323846;

double Sin(double radians);
double Cos(double radians);
double Atan2(double y, double x);
double Pow(double base, double exponent);
double Exp(double exponent);

// For values that fit an int.
constexpr int Floor(double value) {
  const int whole = static_cast<int>(value);
  return whole > value ? whole - 1 : whole;
}
constexpr int Ceil(double value) { return -Floor(-value); }
constexpr int Round(double value) { return value < 0 ? -Floor(0.5 - value) : Floor(value + 0.5); }

}  // namespace platform
