#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace assay {

inline constexpr int kFitCount = 4;  // linear, power, logarithmic, exponential

// The four fits, numbered as the menu and the specimen option number them; none
// before any fit was computed.
enum class Fit : int16_t { none = 0, linear = 1, power = 2, logarithmic = 3, exponential = 4 };

inline constexpr std::array<Fit, kFitCount> kFits = {Fit::linear, Fit::power, Fit::logarithmic,
                                                     Fit::exponential};

// The fit a typed number names; none for a number outside 1 to 4.
constexpr Fit FitOfNumber(int number) {
  return number >= 1 && number <= kFitCount ? static_cast<Fit>(number) : Fit::none;
}
constexpr int FitNumber(Fit fit) { return static_cast<int>(fit); }

// Which values a fit takes the logarithm of before its regression: u is ln x and
// v is ln y where it does. The fits and the graph both read it here.
struct LogAxes {
  bool x = false, y = false;
};
constexpr LogAxes LogAxesOf(Fit fit) {
  switch (fit) {
    case Fit::power: return {true, true};
    case Fit::logarithmic: return {true, false};
    case Fit::exponential: return {false, true};
    case Fit::linear:
    case Fit::none: break;
  }
  return {};
}

// One value for each fit, looked up by the fit. The slot of none is never
// written and reads as a default value.
template <class T>
class PerFit {
 public:
  T& operator[](Fit fit) { return values_[static_cast<size_t>(fit)]; }
  const T& operator[](Fit fit) const { return values_[static_cast<size_t>(fit)]; }
  void fill(const T& value) { values_.fill(value); }

 private:
  std::array<T, kFitCount + 1> values_{};
};

}  // namespace assay
