/*
 * Builds the parts over one shared dos and redirect, then collects their long versions in one
 * table, installed only when Windows offers long names.
 */
#include "longname/long_name_layer.h"

#include "platform/pc/machine.h"
#include "runtime/runtime.h"

namespace longname {

// Members are built in declaration order, so a part must be declared after those it uses.
LongNameLayer::LongNameLayer(runtime::Runtime& runtime, platform::pc::Machine& machine)
    : dos(machine),
      redirect(runtime, dos),
      files(runtime, dos, redirect),
      attributes(runtime, dos, redirect),
      directories(runtime, dos, redirect),
      path_conversion(runtime, dos, redirect),
      arguments(runtime, redirect, path_conversion),
      text_files(runtime, dos, redirect, files),
      path_search(dos, redirect) {}

void LongNameLayer::init_long_name_layer() {
  // Must precede install_all, or the entries saved for falling back would already be long
  // versions.
  redirect.save_short_entries();
  auto& long_versions = redirect.long_versions();
  directories.add_long_versions(long_versions);
  files.add_long_versions(long_versions);
  text_files.add_long_versions(long_versions);
  arguments.add_long_versions(long_versions);
  attributes.add_long_versions(long_versions);
  path_search.add_long_versions(long_versions);
  if (redirect.windows_has_long_names()) redirect.install_all();
  // Set even when nothing was installed; the PSP keeps the tail's length byte at 80h, its text
  // from 81h.
  redirect.command_line = {platform::machine::psp_segment, 0x80};
}

}  // namespace longname
