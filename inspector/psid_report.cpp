// The PSID file's open and identifier check, the header's fields read one by one at their
// offsets, and the report's lines written in their colours.
#include "inspector/psid_report.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "inspector/report_lines.h"
#include "runtime/runtime.h"

namespace inspector {
namespace {

constexpr uint16_t archive_attribute = 0x20;
constexpr std::string_view psid_identifier = "PSID";

// The two messages of the open stand apart from the banner by an empty line in their colour.
[[noreturn]] void file_error(Session& session, std::string_view before, std::string_view after) {
  session.console.text_colour(colour::alert);
  session.console.end_line();
  end_with_quoted(session, before, session.sid_filename.view(), after);
}

[[noreturn]] void disk_error(Session& session) {
  file_error(session, " Oops, there was a disk error! File ", " may not exist!");
}

// Every seek, read and size is checked at once, so that no value is shown that DOS failed
// to give. A short read is no failure: it is the end of the file, and the bytes beyond it
// stay 0.
void end_on_disk_error(Session& session) {
  const uint16_t code = session.runtime.io_result();
  if (code != 0 && code != runtime::error_short_read) disk_error(session);
}

// Positions the file at the offset and reads the field's bytes; gives how many were read.
uint16_t read_bytes(Session& session, uint32_t offset, std::span<uint8_t> field) {
  std::fill(field.begin(), field.end(), uint8_t{0});
  session.runtime.Seek(session.psid_file, offset);
  end_on_disk_error(session);
  const uint16_t count = static_cast<uint16_t>(field.size());
  const uint16_t read = std::min(session.runtime.BlockRead(session.psid_file, field, count), count);
  end_on_disk_error(session);
  return read;
}

bool is_psid(Session& session) {
  std::array<uint8_t, 4> identifier{};
  if (read_bytes(session, 0, identifier) < identifier.size()) return false;
  return std::equal(identifier.begin(), identifier.end(), psid_identifier.begin());
}

void report_line(runtime::ConsoleAccess& console, const ReportLine& line) {
  console.text_colour(colour::text);
  console.write(line.label);
  console.text_colour(colour::value);
  console.write(line.value);
  console.end_line();
}

void write_report(runtime::ConsoleAccess& console, const std::vector<ReportLine>& lines) {
  console.text_colour(colour::text);
  console.end_line();
  for (const ReportLine& line : lines) report_line(console, line);
}

}  // namespace

void OpenPsidFile(Session& session) {
  runtime::Runtime& runtime = session.runtime;
  runtime.AssignFile(session.psid_file, session.sid_filename);
  // A name the record had to cut is one no open may have: its first 79 characters can be
  // another file's whole name, whose attributes and byte would change instead.
  if (runtime.io_result() != 0) disk_error(session);
  // A read-only file can then be opened for writing; a failure here is left to the open.
  runtime.SetFileAttr(session.psid_file, archive_attribute);
  runtime.ResetFile(session.psid_file, 1);
  if (runtime.io_result() != 0) disk_error(session);
  if (!is_psid(session)) {
    file_error(session, " Now hold on! File ", " doesn't seem to be a PSID file!");
  }
}

PsidHeader read_header(Session& session) {
  PsidHeader header;
  for (const FieldLayout& field : header_fields) read_bytes(session, field.offset, header.field(field.field));
  return header;
}

ReportedTunes ShowHeaderReport(Session& session) {
  // The size and every field are read before the first line, so that a disk error ends
  // the run without a report.
  const int32_t file_size = session.runtime.FileSize(session.psid_file);
  end_on_disk_error(session);
  const PsidHeader header = read_header(session);
  write_report(session.console, report_lines({session.sid_filename.view(), header, file_size}));
  session.console.text_colour(colour::prompt);
  return {header.number(Field::number_of_tunes)};
}

}  // namespace inspector
