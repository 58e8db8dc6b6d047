#include "longname/attributes.h"

namespace longname {

Attributes::Attributes(runtime::Runtime& runtime, DosServices& dos, Redirect& redirect) : runtime_(runtime), dos_(dos), redirect_(redirect) {}

void Attributes::add_long_versions(runtime::RoutingTable&) {}

}  // namespace longname
