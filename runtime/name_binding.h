// Binding a name to a text record as the runtime's AssignTextFile does it, for the long-name
// layer's AssignTextFile too: the same reset and the same name rule, another driver.
#pragma once
#include "runtime/records.h"

namespace runtime {

class Runtime;

// handle 0, mode_closed, the default buffer size, the buffer bookkeeping at 0 and on the
// record's own buffer, all four driver slots empty, user data zeroed, and the name stored:
// a name of more than 79 characters keeps its first 79 and leaves 201 pending. The caller
// then puts its driver's open and close functions into their slots.
void reset_text_record(Runtime& runtime, TextRecord& file, BindName name);

}  // namespace runtime
