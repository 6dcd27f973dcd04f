#include "regmap24/regmap24.h"

namespace regmap {

const char* version() noexcept { return REGMAP24_VERSION; }

}  // namespace regmap
