#include "longname/arguments.h"

namespace longname {

Arguments::Arguments(runtime::Runtime& runtime, Redirect& redirect, PathConversion& paths) : runtime_(runtime), redirect_(redirect), paths_(paths) {}

void Arguments::add_long_versions(runtime::RoutingTable&) {}

}  // namespace longname
