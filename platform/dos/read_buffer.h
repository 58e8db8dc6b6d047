// The kernel's buffer of a file's bytes, as DOS reads a disk through its buffers: a read
// fetches a whole piece of the file, and the small reads that follow it are answered from
// that piece, as long as the program makes no other call in between. A program that reads
// a header field by field makes one read of the host instead of one a field.
#pragma once
#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::dos {

class ReadBuffer {
 public:
  static constexpr size_t size = 512;

  // The `count` bytes at `position` of the file behind `fd`; empty unless the buffer holds
  // every one of them.
  std::span<const uint8_t> held(int fd, off_t position, size_t count) const {
    if (fd != fd_ || count == 0 || position < start_ ||
        static_cast<size_t>(position - start_) + count > length_) {
      return {};
    }
    return std::span(bytes_).subspan(static_cast<size_t>(position - start_), count);
  }

  // Where a read of the file behind `fd` at `position` puts what it fetches; `keep` then says
  // how many bytes it got.
  std::span<uint8_t> fetch_into(int fd, off_t position) {
    fd_ = fd;
    start_ = position;
    length_ = 0;
    return bytes_;
  }
  void keep(size_t fetched) { length_ = fetched; }

  // Any call other than a read or a seek of a file may change what the file holds, or
  // close it and let its descriptor name another, and a read of the console waits, while
  // which another program may write: the buffer then holds nothing.
  void drop() { fd_ = -1; }

 private:
  int fd_ = -1;
  off_t start_ = 0;
  size_t length_ = 0;
  std::array<uint8_t, size> bytes_;
};

}  // namespace platform::dos
