#include "model/flow_state.h"

namespace regmap {

thread_local constinit FlowModelState fm;

}  // namespace regmap
