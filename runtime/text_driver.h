// The runtime's own text driver: the open function that a text record bound by the
// runtime carries, which picks the read or write function, and its close function.
#pragma once
#include "runtime/records.h"

namespace runtime {

class Runtime;

// Puts the driver's open and close functions into the record's slots; the open fills the
// other two.
void use_runtime_text_driver(Runtime& runtime, TextRecord& file);

}  // namespace runtime
