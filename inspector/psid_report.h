// Opening the PSID file, checking its identifier, reading the header's fields and writing
// the coloured report of them. Every field is fetched from its own offset with a seek and a
// block read, never the whole file; a field that lies beyond the end of a short file reads
// as bytes 0, and a seek, read or size that fails ends the program with the disk-error
// message.
#pragma once
#include <cstdint>

#include "inspector/main_sequence.h"
#include "inspector/psid_header.h"

namespace inspector {

// What the tune change needs from the report.
struct ReportedTunes {
  uint16_t number_of_tunes = 0;
};

// Binds, clears every attribute but archive and opens sid_filename with record size 1;
// ends the program when it cannot be opened or does not begin with "PSID".
void OpenPsidFile(Session& session);
// Every field of the open file's header, each read at its offset with its own bytes.
PsidHeader read_header(Session& session);
// Reads the size and the header of the open file, then writes the report; leaves the
// colour yellow.
ReportedTunes ShowHeaderReport(Session& session);

}  // namespace inspector
