// The floor of a run that finds a file's name in another letter case: the directory read
// once with bare getdents64 calls, the least such a run must add, and then the run with the
// exact name, made in this same process so that no second start is counted. It is linked as
// Velko is.
// Run: velko_listing_floor <directory> <binary> [argument]...
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// As large a buffer as the C library's own directory reading takes.
char entries[32 * 1024];

bool read_through(const char* directory) {
  const int fd = ::open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  ssize_t got = 0;
  while ((got = ::getdents64(fd, entries, sizeof entries)) > 0) {
  }
  ::close(fd);
  return got == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  if (!read_through(argv[1])) return 1;
  ::execv(argv[2], argv + 2);
  return 127;
}
