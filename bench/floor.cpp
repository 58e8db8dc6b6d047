// The least a program can do for Velko's non-interactive run, the floor its time is
// measured against: open the PSID file, read its header at once, take the file's size, check
// the identifier and the tune, write byte 17 and close, with plain system calls and no
// output. Given "flush", it puts the byte on storage before the close, as Velko does before
// it says the tune was changed. It is linked as Velko is.
// Run: velko_floor <file> <tune> [flush]
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "inspector/psid_header.h"

int main(int argc, char** argv) {
  const bool flush = argc == 4 && std::strcmp(argv[3], "flush") == 0;
  if (argc != 3 && !flush) return 2;
  const int fd = ::open(argv[1], O_RDWR);
  if (fd < 0) return 1;
  // Every field the report shows lies in the bytes of the header.
  inspector::PsidHeader header;
  if (::pread(fd, header.bytes.data(), header.bytes.size(), 0) != static_cast<ssize_t>(header.bytes.size()) ||
      std::memcmp(header.bytes.data(), "PSID", 4) != 0) {
    return 1;
  }
  struct stat file {};
  if (::fstat(fd, &file) != 0) return 1;
  const long tune = std::strtol(argv[2], nullptr, 10);
  if (tune < 1 || tune > header.number(inspector::Field::number_of_tunes)) return 1;
  const auto byte = static_cast<uint8_t>(tune);
  if (::pwrite(fd, &byte, 1, inspector::default_tune_offset) != 1) return 1;
  if (flush && ::fdatasync(fd) != 0) return 1;
  return ::close(fd) == 0 ? 0 : 1;
}
