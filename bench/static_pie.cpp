/*
 * Loads the whole binary and checks its ELF header, then walks its program headers for signs of
 * dynamic linking. The first obstacle found is returned as a reason, and nothing means that none
 * was found.
 */
#include "bench/static_pie.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace bench {

namespace {

// The object of type T at the offset of the image, when the image holds all of it.
template <typename T>
std::optional<T> at(const std::vector<char>& image, uint64_t offset) {
  // Comparing the offset first keeps the subtraction from wrapping below zero.
  if (offset > image.size() || image.size() - offset < sizeof(T)) return std::nullopt;
  T object;
  // Copied because the offset may not be aligned for T.
  std::memcpy(&object, image.data() + offset, sizeof object);
  return object;
}

bool needs_a_library(const std::vector<char>& image, const Elf64_Phdr& dynamic) {
  for (uint64_t offset = dynamic.p_offset; offset < dynamic.p_offset + dynamic.p_filesz; offset += sizeof(Elf64_Dyn)) {
    const std::optional<Elf64_Dyn> entry = at<Elf64_Dyn>(image, offset);
    // DT_NULL ends the table, and an entry beyond the image ends the search the same way.
    if (!entry || entry->d_tag == DT_NULL) return false;
    if (entry->d_tag == DT_NEEDED) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> why_not_static_pie(const std::filesystem::path& binary) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(binary, error);
  if (error) return "not readable: " + error.message();
  std::vector<char> image(size);
  std::ifstream(binary, std::ios::binary).read(image.data(), static_cast<std::streamsize>(image.size()));
  const std::optional<Elf64_Ehdr> header = at<Elf64_Ehdr>(image, 0);
  if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS64) {
    return "not a 64-bit ELF binary";
  }
  // Dynamically linked executables can be ET_DYN too, so the segments must decide the rest.
  if (header->e_type != ET_DYN) return "not position-independent";
  for (uint16_t i = 0; i < header->e_phnum; ++i) {
    const std::optional<Elf64_Phdr> segment = at<Elf64_Phdr>(image, header->e_phoff + uint64_t{i} * header->e_phentsize);
    if (!segment) return "a truncated ELF binary";
    if (segment->p_type == PT_INTERP) return "linked dynamically: it names an interpreter";
    // A static PIE may have a dynamic section for its own relocations, so only a DT_NEEDED entry
    // in it counts.
    if (segment->p_type == PT_DYNAMIC && needs_a_library(image, *segment)) return "linked dynamically: it needs shared libraries";
  }
  return std::nullopt;
}

}  // namespace bench
