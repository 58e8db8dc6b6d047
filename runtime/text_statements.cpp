// The text statements: reset, rewrite, append, write, write line, read line, end of file,
// flush and close. They reach a file only through the record's four driver slots and its
// buffer, so whichever driver bound the record does the work.
#include <optional>

#include "runtime/runtime.h"

namespace runtime {

namespace {

constexpr char ctrl_z = 0x1A;  // ends a DOS text file wherever it stands

// An empty slot does nothing and fails nothing.
uint16_t call_slot(const TextDriver& slot, TextRecord& file) { return slot ? slot(file) : 0; }

// A driver function's failure becomes the pending code.
void note(Runtime& runtime, uint16_t code) {
  if (code != 0) runtime.set_io_result(code);
}

void open_text(Runtime& runtime, TextRecord& file, uint16_t mode) {
  if (file.mode == mode_input || file.mode == mode_output) runtime.CloseText(file);
  if (file.mode != mode_closed || !file.open_func) {
    runtime.set_io_result(error_wrong_mode);
    return;
  }
  file.mode = mode;
  file.buffer_pos = 0;
  file.buffer_end = 0;
  const uint16_t code = file.open_func(file);
  if (code != 0) {
    runtime.set_io_result(code);
    file.mode = mode_closed;
  }
}

// The end of a write or read-line statement.
void end_statement(Runtime& runtime, TextRecord& file) {
  if (runtime.pending_io_result() == 0) note(runtime, call_slot(file.flush_func, file));
}

// Puts the characters into the buffer, writing it out whenever it is full; false when a
// write failed, which ends the statement.
bool put_chars(Runtime& runtime, TextRecord& file, std::string_view text) {
  for (const char c : text) {
    file.buffer_ptr[file.buffer_pos++] = static_cast<uint8_t>(c);
    if (file.buffer_pos < file.buffer_size) continue;
    const uint16_t code = call_slot(file.in_out_func, file);
    if (code != 0) {
      runtime.set_io_result(code);
      return false;
    }
  }
  return true;
}

void write_statement(Runtime& runtime, TextRecord& file, std::string_view text,
                     bool end_line) {
  if (file.mode != mode_output || !file.in_out_func) {
    runtime.set_io_result(error_not_open);
    return;
  }
  if (put_chars(runtime, file, text) && end_line) put_chars(runtime, file, "\r\n");
  end_statement(runtime, file);
}

// The next character without taking it, refilling the buffer when it is used up; none at
// the end of the file, after a Ctrl-Z or when the read failed.
std::optional<char> peek(Runtime& runtime, TextRecord& file) {
  if (file.buffer_pos >= file.buffer_end) {
    const uint16_t code = call_slot(file.in_out_func, file);
    if (code != 0) {
      runtime.set_io_result(code);
      return std::nullopt;
    }
    if (file.buffer_pos >= file.buffer_end) return std::nullopt;
  }
  const char c = static_cast<char>(file.buffer_ptr[file.buffer_pos]);
  if (c == ctrl_z) return std::nullopt;
  return c;
}

}  // namespace

void Runtime::ResetText(TextRecord& file) { open_text(*this, file, mode_input); }
void Runtime::RewriteText(TextRecord& file) { open_text(*this, file, mode_output); }
void Runtime::AppendText(TextRecord& file) { open_text(*this, file, mode_inout); }

void Runtime::WriteText(TextRecord& file, std::string_view text) {
  write_statement(*this, file, text, false);
}

void Runtime::WriteLineText(TextRecord& file, std::string_view text) {
  write_statement(*this, file, text, true);
}

// A line ends at CR LF, CR or LF; characters beyond 255 are read and dropped.
LString Runtime::ReadLineText(TextRecord& file) {
  LString line;
  if (file.mode != mode_input) {
    set_io_result(error_not_open);
    return line;
  }
  while (const auto c = peek(*this, file)) {
    ++file.buffer_pos;
    if (*c == '\n') break;
    if (*c == '\r') {
      if (peek(*this, file) == '\n') ++file.buffer_pos;
      break;
    }
    line += *c;
  }
  end_statement(*this, file);
  return line;
}

bool Runtime::EofText(TextRecord& file) {
  if (file.mode != mode_input) {
    set_io_result(error_not_open);
    return true;
  }
  return !peek(*this, file).has_value();
}

void Runtime::FlushText(TextRecord& file) {
  if (file.mode == mode_output) {
    note(*this, call_slot(file.in_out_func, file));
  } else if (file.mode != mode_input) {
    set_io_result(error_not_open);
  }
}

void Runtime::CloseText(TextRecord& file) {
  if (file.mode != mode_input && file.mode != mode_output) {
    set_io_result(error_not_open);
    return;
  }
  if (file.mode == mode_output) note(*this, call_slot(file.in_out_func, file));
  note(*this, call_slot(file.close_func, file));
  file.mode = mode_closed;
}

}  // namespace runtime
