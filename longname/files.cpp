#include "longname/files.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "longname/dos_services.h"
#include "longname/path_strings.h"
#include "longname/redirect.h"
#include "runtime/record_rules.h"
#include "runtime/runtime.h"
#include "platform/dos/dos_error.h"

namespace longname {

using runtime::FileRecord;
using runtime::LString;
namespace slot = runtime::slot;

namespace {

constexpr uint16_t extended_open = 0x716C;
constexpr uint16_t delete_file = 0x7141;
constexpr uint16_t rename_file = 0x7156;
constexpr uint16_t close_handle_function = 0x3E00;

constexpr uint16_t alias_number_given = 0x0400;

// The sharing mode the open asks for, by the access it wants: other openers may not
// do what this one does.
uint8_t sharing_for_access(uint8_t file_mode) {
  constexpr uint8_t sharing[4] = {0x20, 0x30, 0x10, 0x00};
  return static_cast<uint8_t>((file_mode & 0x8F) | sharing[file_mode & 3]);
}

// True when the classic functions read every component of the name unchanged: a drive,
// "." and "..", or a valid 8.3 name. Any other component they would cut to 8.3.
bool is_short_path(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':') name.remove_prefix(2);
  while (!name.empty()) {
    const size_t end = std::min(name.find_first_of("\\/"), name.size());
    const std::string_view part = name.substr(0, end);
    if (!part.empty() && part != "." && part != ".." && !is_short_name(part)) return false;
    name.remove_prefix(std::min(end + 1, name.size()));
  }
  return true;
}

}  // namespace

Files::Files(runtime::Runtime& runtime, DosServices& dos, Redirect& redirect)
    : runtime_(runtime), dos_(dos), redirect_(redirect) {}

void Files::add_long_versions(runtime::RoutingTable& long_versions) {
  long_versions.at<slot::reset_file>() = [this](FileRecord& f, uint16_t n) { ResetFile(f, n); };
  long_versions.at<slot::rewrite_file>() = [this](FileRecord& f, uint16_t n) { RewriteFile(f, n); };
  long_versions.at<slot::erase_file>() = [this](runtime::RecordRef f) { EraseFile(f); };
  long_versions.at<slot::rename_file>() = [this](FileRecord& f, const LString& name) {
    RenameFile(f, name);
  };
  long_versions.at<slot::close_file>() = [this](FileRecord& f) { CloseFile(f); };
}

bool Files::LongOpen(OpenFields record, uint16_t size_word, uint16_t action, bool is_text) {
  redirect_.set_error(open_in_io_result, 0);
  const uint8_t saved_mode = runtime_.file_mode;
  if (!is_text) runtime_.file_mode = sharing_for_access(saved_mode);

  auto& regs = dos_.registers;
  regs.bx = runtime_.file_mode;
  if (alias_hint != 0) regs.bx |= alias_number_given;
  regs.cx = 0;
  regs.dx = action;
  regs.di = alias_hint;
  const LString name(runtime::record_name(record.name));
  dos_.call_dos_with_path(extended_open, name);

  const ServiceAnswer answer = redirect_.answer_by(open_in_io_result);
  if (answer == ServiceAnswer::done) {
    record.handle = regs.ax;
    record.mode = is_text ? static_cast<uint16_t>(runtime::mode_input + (runtime_.file_mode & 3))
                          : runtime::mode_inout;
    record.size_word = size_word;
  }
  alias_hint = 0;
  if (!is_text) runtime_.file_mode = saved_mode;
  return answer != ServiceAnswer::unsupported;
}

bool Files::ready_to_open(FileRecord& file) {
  return runtime::ready_to_open(runtime_, file,
                                [this](FileRecord& open) { runtime_.CloseFile(open); });
}

void Files::ResetFile(FileRecord& file, uint16_t record_size) {
  if (!ready_to_open(file)) return;
  if (LongOpen(file, record_size, action_open_existing, false)) return;
  redirect_.fall_back<slot::reset_file>()(file, record_size);
}

void Files::RewriteFile(FileRecord& file, uint16_t record_size) {
  if (!ready_to_open(file)) return;
  const EraseOutcome erased = erase_before_rewrite(file);
  if (erased.code != 0) return;
  if (LongOpen(file, record_size, erased.create_action, false)) return;
  redirect_.fall_back<slot::rewrite_file>()(file, record_size);
}

// Not found and access denied let the create go on: the create then reports a file that
// could not be deleted.
Files::EraseOutcome Files::erase_before_rewrite(runtime::RecordRef file) {
  // The short-name erase reads a long name cut to 8.3, which can be another file's name: a
  // name it would cut is left to the create, which replaces the file the name means.
  if (!redirect_.runs_long_version(slot::erase_file) && !is_short_path(runtime::record_name(file.name))) {
    return {0, action_replace};
  }
  // Through the routing table, so the erase is whichever version its slot holds now.
  runtime_.EraseFile(file);
  const uint16_t code = runtime_.io_result();
  if (code == code_of(platform::dos::DosError::file_not_found) && !redirect_.runs_long_version(slot::erase_file)) {
    // The short-name erase sees 8.3 names only, so a long-named file may still be there:
    // the create replaces it, which a read-only file still refuses.
    return {0, action_replace};
  }
  if (code == 0 || code == code_of(platform::dos::DosError::file_not_found) ||
      code == code_of(platform::dos::DosError::access_denied)) {
    return {};
  }
  runtime_.set_io_result(code);
  return {code};
}

void Files::EraseFile(runtime::RecordRef file) {
  redirect_.clear_error<slot::erase_file>();
  dos_.registers.si = 0;  // no wildcards, attributes not looked at
  dos_.call_dos_with_record_name(delete_file, file);
  redirect_.settle<slot::erase_file>(file);
}

void Files::RenameFile(FileRecord& file, const LString& new_name) {
  redirect_.clear_error<slot::rename_file>();
  dos_.call_dos_with_names(rename_file, runtime::record_name(file.name), new_name.view());
  if (!redirect_.settle<slot::rename_file>(file, new_name)) return;
  // Our choice: the record follows its file to the new name, as after the short-name rename.
  runtime::follow_rename(file, new_name.view());
}

void Files::CloseFile(FileRecord& file) {
  runtime::close_record(runtime_, file, std::bind_front(&Files::close_any_handle, this));
}

uint16_t Files::close_handle(uint16_t handle) {
  return runtime::close_unless_standard(handle, std::bind_front(&Files::close_any_handle, this));
}

uint16_t Files::close_any_handle(uint16_t handle) {
  dos_.registers.ax = close_handle_function;
  dos_.registers.bx = handle;
  dos_.call_dos();
  return dos_.registers.carry() ? dos_.registers.ax : 0;
}

}  // namespace longname
