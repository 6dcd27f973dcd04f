// The calling thread's flow model record and root-finder storage for the length of one
// library call: fresh when the call starts, fresh again when it ends (also when it
// throws), so that nothing of one call reaches a later one.
#pragma once

#include "model/flow_state.h"
#include "transitions/root_finder.h"

namespace regmap {

class ThreadRecord {
 public:
  ThreadRecord() { reset(); }
  ~ThreadRecord() { reset(); }
  ThreadRecord(const ThreadRecord&) = delete;
  ThreadRecord& operator=(const ThreadRecord&) = delete;

 private:
  static void reset() {
    fm = FlowModelState{};
    sv_storage = RootFinderStorage{};
  }
};

}  // namespace regmap
