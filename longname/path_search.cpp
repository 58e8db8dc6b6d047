#include "longname/path_search.h"

namespace longname {

PathSearch::PathSearch(runtime::Runtime& runtime, Redirect& redirect) : runtime_(runtime), redirect_(redirect) {}

void PathSearch::add_long_versions(runtime::RoutingTable&) {}

}  // namespace longname
