#include "longname/directories.h"

namespace longname {

Directories::Directories(runtime::Runtime& runtime, DosServices& dos, Redirect& redirect) : runtime_(runtime), dos_(dos), redirect_(redirect) {}

void Directories::add_long_versions(runtime::RoutingTable&) {}

}  // namespace longname
