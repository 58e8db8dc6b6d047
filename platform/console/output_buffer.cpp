#include "platform/console/output_buffer.h"

#include <unistd.h>

#include <cerrno>

#include "platform/names/cp437.h"

namespace platform::console {

void write_all(int fd, std::string_view bytes) noexcept {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// The buffer starts with room for a report's lines and grows as a screen asks: a whole
// piece taken at once would spread what the run writes next over one more page.
OutputBuffer::OutputBuffer(int fd) : fd_(fd) { pending_.reserve(first_room); }

void OutputBuffer::append(std::string_view bytes) {
  pending_.append(bytes);
  if (pending_.size() >= piece) flush();
}

void OutputBuffer::append_glyphs(std::string_view codes) {
  names::cp437::append_utf8(pending_, codes);
  if (pending_.size() >= piece) flush();
}

void OutputBuffer::flush() {
  write_all(fd_, pending_);
  pending_.clear();
}

}  // namespace platform::console
