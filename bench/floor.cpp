// The least a program can do for Velko's non-interactive run, the floor its time is
// measured against: open the PSID file, read its header at once, take the file's size, check
// the identifier and the tune, write byte 17 and close, with plain system calls and no
// output. Given "flush", it puts the byte on storage before the close, as Velko does before
// it says the tune was changed. Given "calls" and a count of bytes, it makes the host calls
// that Velko's run makes, in their order, and writes that many bytes as the report: the
// least a program can take that does on the host what the run is asked to do. It is linked
// as Velko is.
// Run: velko_floor <file> <tune> [flush | calls <bytes shown>]
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "inspector/psid_header.h"

namespace {

// The least run, with or without the flush.
int least_run(const char* file, long tune, bool flush) {
  const int fd = ::open(file, O_RDWR);
  if (fd < 0) return 1;
  // Every field the report shows lies in the bytes of the header.
  inspector::PsidHeader header;
  if (::pread(fd, header.bytes.data(), header.bytes.size(), 0) != static_cast<ssize_t>(header.bytes.size()) ||
      std::memcmp(header.bytes.data(), "PSID", 4) != 0) {
    return 1;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0) return 1;
  if (tune < 1 || tune > header.number(inspector::Field::number_of_tunes)) return 1;
  const auto byte = static_cast<uint8_t>(tune);
  if (::pwrite(fd, &byte, 1, inspector::default_tune_offset) != 1) return 1;
  if (flush && ::fdatasync(fd) != 0) return 1;
  return ::close(fd) == 0 ? 0 : 1;
}

void ignore(int number) {
  struct sigaction ignored {};
  sigfillset(&ignored.sa_mask);
  ignored.sa_handler = SIG_IGN;
  ::sigaction(number, &ignored, nullptr);
}

// The host calls of Velko's run of a file in the working directory, each as the run makes
// it, and the step of the run it stands for: the same calls in the same order as strace shows
// them for the release binary, which a change to the run's calls must follow here.
int velko_calls(const char* file, long tune, size_t shown) {
  for (int fd = 0; fd < 3; ++fd) ::fcntl(fd, F_GETFD);  // the standard descriptors are open
  char directory[4096];
  if (::getcwd(directory, sizeof directory) == nullptr) return 1;  // the current directory
  termios modes{};
  ::ioctl(0, TCGETS, &modes);  // whether standard input and output are terminals
  ::ioctl(1, TCGETS, &modes);
  ignore(SIGPIPE);  // a failed write fails and ends nothing
  ignore(SIGXFSZ);
  struct stat status {};
  ::stat(directory, &status);  // the directory the run was started in, by device and inode
  ignore(SIGINT);  // the break check is off
  ignore(SIGQUIT);
  const std::string path = std::string(directory) + "/" + file;
  // Setting the archive attribute alone: the path resolved, the attributes it has now read.
  ::stat(directory, &status);
  ::stat(path.c_str(), &status);
  char attributes[64];
  ::getxattr(path.c_str(), "user.DOSATTRIB", attributes, sizeof attributes);
  // The open: the path resolved again, the file opened and held against other writers.
  ::stat(directory, &status);
  ::stat(path.c_str(), &status);
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 1;
  ::fstat(fd, &status);
  struct flock hold {};
  hold.l_type = F_WRLCK;
  hold.l_whence = SEEK_SET;
  ::fcntl(fd, F_OFD_SETLK, &hold);
  // The identifier and then each field of the report, read on its own at its offset, all
  // answered from the kernel's buffer, which the first read fills.
  char buffered[512];
  inspector::PsidHeader header;
  const ssize_t fetched = ::pread(fd, buffered, sizeof buffered, 0);
  if (fetched < 4 || std::memcmp(buffered, "PSID", 4) != 0) return 1;
  std::memcpy(header.bytes.data(), buffered, std::min(header.bytes.size(), static_cast<size_t>(fetched)));
  if (tune < 1 || tune > header.number(inspector::Field::number_of_tunes)) return 1;
  // The write: the file at the path checked to be still the one opened, the byte, the
  // stamp of the close, the flush before the message.
  ::stat(path.c_str(), &status);
  const auto byte = static_cast<uint8_t>(tune);
  if (::pwrite(fd, &byte, 1, inspector::default_tune_offset) != 1) return 1;
  timespec stamp[2] = {{0, UTIME_OMIT}, {}};
  ::syscall(SYS_clock_gettime, CLOCK_REALTIME, &stamp[1]);
  ::futimens(fd, stamp);
  if (::fdatasync(fd) != 0 || ::close(fd) != 0) return 1;
  const std::vector<char> report(shown, ' ');
  return ::write(1, report.data(), report.size()) == static_cast<ssize_t>(report.size()) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const long tune = std::strtol(argv[2], nullptr, 10);
  if (argc == 3) return least_run(argv[1], tune, false);
  if (argc == 4 && std::strcmp(argv[3], "flush") == 0) return least_run(argv[1], tune, true);
  if (argc == 5 && std::strcmp(argv[3], "calls") == 0) {
    return velko_calls(argv[1], tune, static_cast<size_t>(std::strtoul(argv[4], nullptr, 10)));
  }
  return 2;
}
