// The host's standard descriptors as the console needs them. A descriptor that a shell
// closed (`velko tune.sid >&-`) would otherwise be the next one the kernel hands out, so a
// file the program opens would become its console: the report written over the file, or
// its bytes read as typed keys.
#pragma once

namespace platform::host {

// Opens each of descriptors 0, 1 and 2 that is closed on /dev/null (0 for reading, 1 and 2
// for writing). Called first thing in main, before anything can open a file.
void open_closed_standard_descriptors();

}  // namespace platform::host
