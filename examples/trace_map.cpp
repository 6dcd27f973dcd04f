// Traces the default map (air and water in a horizontal 50 mm pipe) with the library and
// prints it as CSV on standard output: one row per point, the triple points first, then
// the curves in the order of the program's curve file. A curve that is not traced or
// stops early is named on standard error with the reason.
#include <charconv>
#include <cstdio>
#include <exception>
#include <string>

#include "regmap24/regmap24.h"

namespace {

// The shortest text that reads back to the same double.
std::string number(double x) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, x);
  return std::string(text, result.ptr);
}

const char* law(regmap::FrictionLaw l) {
  return l == regmap::FrictionLaw::Turbulent ? "T" : "L";
}

void row(const char* name, const regmap::MapPoint& p) {
  std::printf("%s,%s,%s,%s,%s\n", name, number(p.jg).c_str(), number(p.jl).c_str(),
              law(p.gas_law), law(p.liquid_law));
}

}  // namespace

int main() {
  try {
    const regmap::Map map = regmap::trace(regmap::Fluids{}, regmap::Window{});
    std::printf("curve,jg,jl,gas_law,liquid_law\n");
    const struct {
      const char* name;
      const regmap::TriplePoint& point;
    } triple[] = {{"AB", map.AB}, {"BD", map.BD}, {"AC", map.AC}};
    for (const auto& t : triple) {
      if (t.point.has_value) row(t.name, t.point.point);
    }
    const struct {
      const char* name;
      const regmap::Curve& curve;
    } curves[] = {{"B", map.B},
                  {"A_lower", map.A_lower},
                  {"A_upper", map.A_upper},
                  {"D", map.D},
                  {"C", map.C}};
    for (const auto& c : curves) {
      for (const regmap::MapPoint& p : c.curve.points) row(c.name, p);
      if (!c.curve.reason.empty()) {
        std::fprintf(stderr, "curve %s: %s\n", c.name, c.curve.reason.c_str());
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "trace_map: %s\n", e.what());
    return 1;
  }
  return 0;
}
