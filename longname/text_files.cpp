// The layer's text driver. The runtime's text statements own the buffer bookkeeping; these
// functions only open the file by its long name and move whole buffers to and from DOS.
#include "longname/text_files.h"

#include <algorithm>
#include <span>

#include "longname/dos_services.h"
#include "longname/files.h"
#include "longname/redirect.h"
#include "runtime/dos_route.h"
#include "runtime/name_binding.h"
#include "runtime/runtime.h"
#include "runtime/text_driver.h"

namespace longname {

namespace {

// file_mode bits that an open keeps: bits 2 and 3 and no-inherit.
constexpr uint8_t kept_file_mode_bits = 0x8C;
constexpr uint8_t read_deny_write = 0x20;
constexpr uint8_t write_deny_read = 0x31;

}  // namespace

TextFiles::TextFiles(runtime::Runtime& runtime, DosServices& dos, Redirect& redirect, Files& files)
    : runtime_(runtime), dos_(dos), redirect_(redirect), files_(files) {}

void TextFiles::add_long_versions(runtime::RoutingTable& long_versions) {
  long_versions.at<runtime::slot::assign_text_file>() =
      [this](runtime::TextRecord& file, runtime::BindName name) { AssignTextFile(file, name); };
}

void TextFiles::AssignTextFile(runtime::TextRecord& file, runtime::BindName name) {
  runtime::reset_text_record(runtime_, file, name);
  file.open_func = driver<&TextFiles::TextOpen>();
  file.close_func = driver<&TextFiles::TextClose>();
}

uint16_t TextFiles::TextOpen(runtime::TextRecord& file) {
  const uint8_t saved_file_mode = runtime_.file_mode;
  const uint16_t code = file.name[0] == '\0' ? open_standard(file) : open_named(file);
  runtime_.file_mode = saved_file_mode;
  return code;
}

// An unnamed record is the standard input or output; output goes out after every statement,
// as a console expects.
uint16_t TextFiles::open_standard(runtime::TextRecord& file) {
  if (file.mode == runtime::mode_input) {
    file.in_out_func = driver<&TextFiles::TextRead>();
    return 0;
  }
  file.in_out_func = driver<&TextFiles::TextDeviceWrite>();
  file.flush_func = file.in_out_func;
  return OpenStandardOutput(file);
}

// The statement tells by the mode it set: input is a reset, output a rewrite, and the
// open mode of a typed file an append.
uint16_t TextFiles::open_named(runtime::TextRecord& file) {
  const bool reset = file.mode == runtime::mode_input;
  const bool rewrite = file.mode == runtime::mode_output;
  const bool append = !reset && !rewrite;
  uint16_t action = action_open_existing;
  if (rewrite) {
    const Files::EraseOutcome erased = files_.erase_before_rewrite(file);
    if (erased.code != 0) return erased.code;
    action = erased.create_action;
  }
  runtime_.file_mode = static_cast<uint8_t>((runtime_.file_mode & kept_file_mode_bits) |
                                            (reset ? read_deny_write : write_deny_read));
  file.in_out_func = reset ? driver<&TextFiles::TextRead>() : driver<&TextFiles::TextWrite>();
  if (!files_.LongOpen(file, file.buffer_size, action, true)) {
    redirect_.restore_slot(runtime::slot::assign_text_file);
    runtime_.set_io_result(ShortTextOpen(file));
  }
  if (append && runtime_.pending_io_result() == 0) seek_to_end(file);
  return runtime_.pending_io_result();
}

void TextFiles::seek_to_end(runtime::TextRecord& file) {
  auto& regs = dos_.registers;
  regs.ax = 0x4202;
  regs.bx = file.handle;
  regs.cx = 0;
  regs.dx = 0;
  dos_.call_dos();
  file.mode = runtime::mode_output;
  if (!regs.carry()) return;
  const uint16_t code = regs.ax;
  // The failed open puts the record back to closed, so its handle must not stay open.
  TextClose(file);
  runtime_.set_io_result(code);
}

uint16_t TextFiles::ShortTextOpen(runtime::TextRecord& file) {
  runtime_.file_mode &= 3;
  const bool create = file.mode == runtime::mode_output;
  if (create) dos_.registers.cx = 0;  // attributes of the new file: none
  const uint16_t function = create ? 0x3C00 : 0x3D00;
  if (!dos_.call_dos_with_record_name(function + runtime_.file_mode, file)) return dos_.registers.ax;
  file.handle = dos_.registers.ax;
  return 0;
}

uint16_t TextFiles::OpenStandardOutput(runtime::TextRecord& file) {
  file.handle = 1;
  file.mode = runtime::mode_output;
  auto& regs = dos_.registers;
  regs.ax = 0x4400;
  regs.bx = 1;
  dos_.call_dos();
  return regs.carry() ? regs.ax : 0;
}

uint16_t TextFiles::TextRead(runtime::TextRecord& file) {
  // One call fills at most its largest piece; a read may always give fewer bytes.
  const uint16_t count = std::min(file.buffer_size, runtime::DosRoute::largest_piece);
  dos_.registers.bx = file.handle;
  const bool read = dos_.call_dos_reading(0x3F00, std::span(file.buffer_ptr, count));
  const auto& regs = dos_.registers;
  file.buffer_pos = 0;
  if (!read) {
    file.buffer_end = 0;
    return regs.ax;
  }
  file.buffer_end = std::min(regs.ax, count);
  return 0;
}

uint16_t TextFiles::TextWrite(runtime::TextRecord& file) {
  return runtime::write_text_buffer(file, piece_write(), runtime::ShortCount::is_an_error);
}

uint16_t TextFiles::TextDeviceWrite(runtime::TextRecord& file) {
  return runtime::write_text_buffer(file, piece_write(), runtime::ShortCount::is_none);
}

// One piece through the shared record, which keeps what the call left.
runtime::PieceWrite TextFiles::piece_write() {
  return [this](uint16_t handle, std::span<const uint8_t> piece) {
    dos_.registers.bx = handle;
    dos_.call_dos_writing(0x4000, piece);
    return dos_.registers;
  };
}

uint16_t TextFiles::TextClose(runtime::TextRecord& file) { return files_.close_handle(file.handle); }

}  // namespace longname
