#include "longname/path_conversion.h"

namespace longname {

PathConversion::PathConversion(runtime::Runtime& runtime, DosServices& dos, Redirect& redirect)
    : runtime_(runtime), dos_(dos), redirect_(redirect) {}

}  // namespace longname
