// The header report as text: each line's label and its value, made from the header's bytes,
// the file's size and the name the user gave, without a file or a console.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "inspector/psid_header.h"

namespace inspector {

// What the report is made of.
struct ReportSource {
  std::string_view sid_filename;
  PsidHeader header;
  int32_t file_size = 0;
};

// One line of the report: its label and the rule that makes its value.
struct ReportRow {
  std::string_view label;
  std::string (*value)(const ReportSource& source);
};

struct ReportLine {
  std::string_view label;
  std::string value;
};

// Two upper-case hex digits.
std::string HexByte(uint8_t value);
// The report's labelled lines in their order, below its empty first line; the report is
// written from this list alone.
std::span<const ReportRow> report_rows();
// Every row of report_rows with its value for the source, in the same order.
std::vector<ReportLine> report_lines(const ReportSource& source);

}  // namespace inspector
