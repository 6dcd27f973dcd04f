// Traces the default map through the installed library and prints the version and the
// number of points of each curve.
#include <cstdio>

#include <regmap24/regmap24.h>

int main() {
  const regmap::Map map = regmap::trace();
  std::printf("%s %zu %zu %zu %zu %zu\n", regmap::version(), map.B.points.size(),
              map.A_lower.points.size(), map.A_upper.points.size(), map.D.points.size(),
              map.C.points.size());
  return map.AB.has_value && map.BD.has_value && map.AC.has_value ? 0 : 1;
}
