// Long and short forms of a path. The long form is the service's answer; without the
// service the short form is built from the root outwards, each over-long component looked
// up by its alias pattern inside the directory resolved before it.
#include "longname/path_conversion.h"

#include "longname/dos_services.h"
#include "longname/path_strings.h"
#include "longname/redirect.h"
#include "runtime/runtime.h"
#include "platform/dos/dos_error.h"

namespace longname {

using runtime::LString;

namespace {

constexpr uint16_t long_path_name = 0x7160;
constexpr uint16_t long_form = 0x0002;  // CL = 2 long form, CH = 0
constexpr uint16_t try_long_path_service = 0x40;
constexpr uint16_t try_long_current_dir = 0x80;
constexpr uint8_t longest_short_name = 8;

// The conversion asks the service no more, after it answered 7100h. The complement is taken
// in int, so the field cleared of the flag goes back into its 16 bits, which it fits.
void stop_trying(uint16_t& conversions, uint16_t service) {
  conversions = static_cast<uint16_t>(conversions & ~service);
}

bool is_separator(char c) { return c == '\\' || c == ':'; }

// The text from position first to position last (1-based, inclusive); empty when last < first.
LString part(const LString& text, size_t first, size_t last) {
  if (last < first) return {};
  return LString(text.view().substr(first - 1, last - first + 1));
}

}  // namespace

void SplitLongPath(const LString& path, LString& dir, LString& name, LString& ext) {
  dir = {};
  name = {};
  ext = {};
  size_t length = path.size();
  for (size_t i = path.size(); i >= 1; --i) {
    // Only the last dot starts the extension; dots further left belong to the name.
    if (path[i] == '.' && ext.empty()) {
      ext = part(path, i, length);
      length = i - 1;
    } else if (is_separator(path[i])) {
      name = part(path, i + 1, length);
      dir = part(path, 1, i);
      return;
    }
  }
  name = part(path, 1, length);
}

LString SqueezeBlanks(const LString& text, uint8_t largest_length) {
  LString squeezed;
  for (size_t i = 1; i <= text.size() && squeezed.size() < largest_length; ++i) {
    if (text[i] != ' ') squeezed += text[i];
  }
  return squeezed;
}

LString NextPathComponent(const LString& path, uint16_t& position) {
  const uint16_t start = position;
  while (position <= path.size() && path[position] != '\\') ++position;
  const LString component = part(path, start, position - 1u);
  ++position;
  return component;
}

void ShortAliasPattern(LString& text) {
  text[7] = '~';
  text[8] = '?';
  text.truncate(longest_short_name);
}

PathConversion::PathConversion(runtime::Runtime& runtime, DosServices& dos, Redirect& redirect)
    : runtime_(runtime), dos_(dos), redirect_(redirect) {}

// Not a slot: on 7100h the conversion stops asking the service and computes the short form.
LString PathConversion::LongPathName(const LString& path) {
  redirect_.set_error(in_dos_error, 0);
  if ((redirect_.lfn_conversions & try_long_path_service) == 0) return ShortPathName(path);
  dos_.registers.cx = long_form;
  dos_.call_dos_with_path_for_answer(long_path_name, path);
  switch (redirect_.answer_by(in_dos_error)) {
    case ServiceAnswer::done:
      return LString(dos_.route().answer());
    case ServiceAnswer::unsupported:
      stop_trying(redirect_.lfn_conversions, try_long_path_service);
      return ShortPathName(path);
    case ServiceAnswer::failed:
      break;
  }
  return path;
}

LString PathConversion::ShortPathName(const LString& path) {
  LString dir, name, ext;
  SplitLongPath(path, dir, name, ext);
  ext = SqueezeBlanks(ext, 4);
  name = SqueezeBlanks(name, longest_short_name + 1);
  if (name.size() > longest_short_name) ShortAliasPattern(name);

  if (!make_absolute(dir)) return {};
  if (!resolve_components(dir)) return {};

  const LString found = runtime_.FindFirstName(dir + name.view() + ext.view());
  if (runtime_.dos_error != 0) {
    // An empty search answers "no more files"; for a single path that means no such file.
    if (runtime_.dos_error == code_of(platform::dos::DosError::no_more_files)) {
      runtime_.dos_error = code_of(platform::dos::DosError::file_not_found);
    }
    return {};
  }
  return upper_case(dir + found.view());
}

bool PathConversion::make_absolute(LString& dir) {
  const size_t colon = dir.view().find(':');
  if (colon == std::string_view::npos) {
    // Without the current directory the path names nothing, not a file at the root.
    LString current;
    if (const uint16_t code = read_current_directory(current)) {
      runtime_.dos_error = code;
      return false;
    }
    // A rooted directory takes only the drive letter and colon of the current one.
    if (!dir.empty() && dir[1] == '\\') current.truncate(2);
    dir = current + dir.view();
    return true;
  }
  const size_t backslash = dir.view().find('\\');
  if (backslash != std::string_view::npos && backslash < 3) return true;

  // A drive letter and colon with a relative path: the current directory of that drive
  // goes in front. On success GetDir gives at least the three characters of a root, so
  // an empty text means it failed and the drive has no directory to resolve against.
  LString current;
  runtime_.GetDir(static_cast<uint8_t>(upper_case(dir)[1] - '@'), current);
  if (current.empty()) {
    runtime_.dos_error = get_dir_failure();
    return false;
  }
  dir = with_trailing_backslash(current) + dir.view().substr(2);
  return true;
}

bool PathConversion::resolve_components(LString& dir) {
  LString resolved;
  uint16_t position = 1;
  while (position <= dir.size()) {
    LString item = SqueezeBlanks(NextPathComponent(dir, position), LString::capacity);
    if (item.size() > longest_short_name) {
      ShortAliasPattern(item);
      item = runtime_.FindFirstName(resolved + item.view());
      if (runtime_.dos_error != 0) {
        runtime_.dos_error = code_of(platform::dos::DosError::path_not_found);
        return false;
      }
    }
    resolved += item.view();
    resolved += '\\';
  }
  dir = resolved;
  return true;
}

LString PathConversion::CurrentDirectoryPath() {
  LString path;
  read_current_directory(path);
  return path;
}

uint16_t PathConversion::read_current_directory(LString& path) {
  if ((redirect_.lfn_conversions & try_long_current_dir) != 0) {
    LString current;
    runtime_.GetDir(0, current, LString::capacity);
    // The record's AX tells whether the long-name GetDir met an unsupported service.
    if (dos_.registers.ax != lfn_unsupported_code) {
      path = with_trailing_backslash(current);
      // GetDir leaves the text empty only when it failed.
      return current.empty() ? get_dir_failure() : 0;
    }
    stop_trying(redirect_.lfn_conversions, try_long_current_dir);
  }
  return runtime_.ExpandEmptyPath(path);
}

uint16_t PathConversion::get_dir_failure() const {
  const uint16_t code = runtime_.pending_io_result();
  return code != 0 ? code : code_of(platform::dos::DosError::invalid_drive);
}

}  // namespace longname
