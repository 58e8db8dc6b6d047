#include "longname/redirect.h"

#include "longname/dos_services.h"
#include "platform/dos/dos_error.h"
#include "runtime/runtime.h"

namespace longname {

namespace {
// The first Windows whose DOS box offers the long-filename services.
constexpr int16_t first_long_name_windows = 0x0395;
}  // namespace

Redirect::Redirect(runtime::Runtime& runtime, DosServices& dos) : runtime_(runtime), dos_(dos) {}

void Redirect::save_short_entries() {
  short_entry_ = runtime_.routes();
  saved_entry_ = runtime_.routes();
  // A slot whose part has no long-name version yet installs its short-name one.
  long_versions_ = short_entry_;
}

bool Redirect::windows_has_long_names() {
  const platform::machine::Registers regs = dos_.route().windows_query();
  // The version is compared as a signed word, so 8000h and above count as below 0395h.
  return regs.ax == 0 && static_cast<int16_t>(regs.bx) >= first_long_name_windows;
}

void Redirect::install_all() {
  lfn_conversions = 0x00FF;
  for (uint8_t n = 0; n < runtime::slot::count; ++n) install_slot(n);
}

void Redirect::install_slot(uint8_t slot_number) {
  if (slot_number < runtime::slot::count) {
    runtime_.routes().copy_slot_from(long_versions_, slot_number);
    runs_long_[slot_number] = true;
    return;
  }
  if (slot_number == runtime::slot::count) return;
  runtime_.WriteLineText(runtime_.output(), "Uuups.");
  runtime_.Halt(0);
}

void Redirect::restore_slot(uint8_t slot_number) {
  if (slot_number >= runtime::slot::count) return;
  runtime_.routes().copy_slot_from(saved_entry_, slot_number);
  runs_long_[slot_number] = false;
}

ServiceAnswer Redirect::answer_by(const ErrorRule& rule) {
  const platform::machine::Registers& regs = dos_.registers;
  if (!regs.carry()) return ServiceAnswer::done;
  if (dos_.lfn_unsupported()) return ServiceAnswer::unsupported;
  const bool denied = rule.exists_as_denied && regs.ax == code_of(platform::dos::DosError::file_exists);
  set_error(rule, denied ? code_of(platform::dos::DosError::access_denied) : regs.ax);
  return ServiceAnswer::failed;
}

void Redirect::set_error(const ErrorRule& rule, uint16_t code) {
  if (rule.variable == ErrorVariable::io_result) runtime_.set_io_result(code);
  if (rule.variable == ErrorVariable::dos_error) runtime_.dos_error = code;
}

}  // namespace longname
