// Opening the PSID file, checking its identifier and the coloured report of its header.
// Every field is fetched from its own offset with a seek and a block read, never the whole
// file; a field that lies beyond the end of a short file reads as bytes 0, and a seek, read
// or size that fails ends the program with the disk-error message.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "inspector/main_sequence.h"

namespace inspector {

// The header fields the report shows, each as the bytes it uses from the file. The format
// stores words most significant byte first, so the bytes are shown in file order.
struct PsidHeader {
  uint16_t header_version = 0;             // offset 5, low byte of the version word
  uint16_t data_offset = 0;                // offset 7, low byte of the data offset word
  std::array<uint8_t, 2> load_address{};   // offset 8
  std::array<uint8_t, 2> init_address{};   // offset 10
  std::array<uint8_t, 2> play_address{};   // offset 12
  uint16_t number_of_tunes = 0;            // offset 15, low byte of the tune count
  uint16_t default_tune = 0;               // offset 17, low byte of the start tune
  std::array<uint8_t, 4> speed{};          // offset 18
  std::array<uint8_t, 30> music_title{};   // offset 22, the first 30 of its 32 bytes
  std::array<uint8_t, 30> music_author{};  // offset 54, the first 30 of its 32 bytes
  std::array<uint8_t, 32> copyright_comments{};  // offset 86
};

constexpr uint32_t default_tune_offset = 17;

// What the tune change needs from the report.
struct ReportedTunes {
  uint16_t number_of_tunes = 0;
  bool holds_default_tune = false;  // the file is long enough to hold the byte at offset 17
};

// Two upper-case hex digits.
std::string HexByte(uint8_t value);
// Binds, clears every attribute but archive and opens sid_filename with record size 1;
// ends the program when it cannot be opened or does not begin with "PSID".
void OpenPsidFile(Session& session);
// Reads the size and the header of the open file, then writes the report; leaves the
// colour yellow.
ReportedTunes ShowHeaderReport(Session& session);

}  // namespace inspector
