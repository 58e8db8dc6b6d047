#include "longname/files.h"

namespace longname {

Files::Files(runtime::Runtime& runtime, DosServices& dos, Redirect& redirect) : runtime_(runtime), dos_(dos), redirect_(redirect) {}

void Files::add_long_versions(runtime::RoutingTable&) {}

}  // namespace longname
