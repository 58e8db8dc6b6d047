#include "longname/text_files.h"

namespace longname {

TextFiles::TextFiles(runtime::Runtime& runtime, DosServices& dos, Redirect& redirect, Files& files) : runtime_(runtime), dos_(dos), redirect_(redirect), files_(files) {}

void TextFiles::add_long_versions(runtime::RoutingTable&) {}

}  // namespace longname
