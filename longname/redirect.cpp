#include "longname/redirect.h"

namespace longname {

Redirect::Redirect(runtime::Runtime& runtime, platform::Machine& machine)
    : runtime_(runtime), machine_(machine) {}

void Redirect::save_short_entries() {}
bool Redirect::windows_has_long_names() { return false; }
void Redirect::install_all() {}

}  // namespace longname
