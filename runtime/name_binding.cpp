// The record set to its unopened state and the name stored, cut to 79 characters: the
// runtime's AssignFile and AssignTextFile.
#include "runtime/name_binding.h"

#include <algorithm>
#include <cstring>

#include "runtime/runtime.h"
#include "runtime/short_versions.h"
#include "runtime/text_driver.h"

namespace runtime {

namespace {

constexpr size_t longest_record_name = name_size - 1;

// A name of more than 79 characters keeps its first 79 and leaves 201 pending; a name that
// fits leaves a pending code as it was.
void store_name(Runtime& runtime, std::array<char, name_size>& field, BindName source) {
  std::string_view text =
      source.is_zero_terminated()
          ? std::string_view(source.zero_terminated, strnlen(source.zero_terminated, name_size))
          : source.counted->view();
  if (text.size() > longest_record_name) {
    text = text.substr(0, longest_record_name);
    runtime.set_io_result(error_name_too_long);
  }
  field.fill(0);
  std::copy(text.begin(), text.end(), field.begin());
}

// The private data is not touched.
void AssignFile(Runtime& runtime, FileRecord& file, BindName name) {
  file.handle = 0;
  file.mode = mode_closed;
  file.record_size = 0;
  file.user_data.fill(0);
  store_name(runtime, file.name, name);
}

}  // namespace

void reset_text_record(Runtime& runtime, TextRecord& file, BindName name) {
  file.handle = 0;
  file.mode = mode_closed;
  file.buffer_size = TextRecord::default_buffer_size;
  file.private_data = 0;
  file.buffer_pos = 0;
  file.buffer_end = 0;
  file.buffer_ptr = file.buffer.data();
  file.open_func = nullptr;
  file.in_out_func = nullptr;
  file.flush_func = nullptr;
  file.close_func = nullptr;
  file.user_data.fill(0);
  store_name(runtime, file.name, name);
}

void bind_text_record(Runtime& runtime, TextRecord& file, BindName name) {
  reset_text_record(runtime, file, name);
  use_runtime_text_driver(runtime, file);
}

void install_name_binding(Runtime& runtime, RoutingTable& table) {
  table.at<slot::assign_text_file>() = [&runtime](TextRecord& file, BindName name) {
    bind_text_record(runtime, file, name);
  };
  table.at<slot::assign_file>() = [&runtime](FileRecord& file, BindName name) {
    AssignFile(runtime, file, name);
  };
}

}  // namespace runtime
