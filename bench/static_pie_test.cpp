/*
 * Checks the exact answer of why_not_static_pie, both for binaries as built and for altered ones.
 * The altered ones start as the empty program's bytes in memory, are edited through ELF structures
 * laid over those bytes, and are written to a temporary directory to be examined there.
 */
#include "bench/static_pie.h"

#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "testing/temporary_directory.h"

namespace static_pie_test {
namespace {

namespace fs = std::filesystem;

std::vector<char> image_of(const fs::path& binary) {
  std::vector<char> image(fs::file_size(binary));
  std::ifstream(binary, std::ios::binary).read(image.data(), static_cast<std::streamsize>(image.size()));
  return image;
}

// The pointer aims into the image itself, so a write through it edits the image, and a resize or
// assign may invalidate it. The caller keeps offset plus sizeof(T) within the image.
template <typename T>
T* object_at(std::vector<char>& image, uint64_t offset) {
  return reinterpret_cast<T*>(image.data() + offset);
}

Elf64_Phdr* segment_of_type(std::vector<char>& image, uint32_t type) {
  const auto* header = object_at<Elf64_Ehdr>(image, 0);
  for (uint16_t i = 0; i < header->e_phnum; ++i) {
    // Widening i makes the product 64-bit; two uint16_t factors would multiply as int. With
    // e_phoff 64 and e_phentsize 56, entry 2 lies at 64 + 112 = 176.
    auto* segment = object_at<Elf64_Phdr>(image, header->e_phoff + uint64_t{i} * header->e_phentsize);
    if (segment->p_type == type) return segment;
  }
  return nullptr;
}

TEST(StaticPie, TheEmptyProgramIsOneAndTheTestBinaryIsNot) {
  EXPECT_EQ(bench::why_not_static_pie(VELKO_EMPTY_PROGRAM), std::nullopt);
  EXPECT_EQ(bench::why_not_static_pie("/proc/self/exe"), "linked dynamically: it names an interpreter");
}

// The empty program with one thing changed, each a link the benchmark must refuse.
TEST(StaticPie, RefusesEveryOtherLink) {
  struct Case {
    const char* name;
    std::function<void(std::vector<char>&)> change;
    std::string reason;
  };
  const Case cases[] = {
      {"static but not a PIE", [](std::vector<char>& image) { object_at<Elf64_Ehdr>(image, 0)->e_type = ET_EXEC; },
       "not position-independent"},
      {"a PIE that needs a library",
       [](std::vector<char>& image) {
         Elf64_Phdr* dynamic = segment_of_type(image, PT_DYNAMIC);
         // A failed assertion returns from this lambda alone, before the null pointer is used.
         ASSERT_NE(dynamic, nullptr);
         // The image is laid out as on disk, so p_offset finds the first dynamic entry, not
         // p_vaddr.
         object_at<Elf64_Dyn>(image, dynamic->p_offset)->d_tag = DT_NEEDED;
       },
       "linked dynamically: it needs shared libraries"},
      {"its program headers cut off", [](std::vector<char>& image) { image.resize(sizeof(Elf64_Ehdr)); },
       "a truncated ELF binary"},
      {"a 32-bit binary", [](std::vector<char>& image) { image[EI_CLASS] = ELFCLASS32; }, "not a 64-bit ELF binary"},
      {"no ELF binary at all", [](std::vector<char>& image) { image.assign({'#', '!', '/', 'b'}); },
       "not a 64-bit ELF binary"},
  };
  const app::testing::TemporaryDirectory directory;
  for (const Case& c : cases) {
    // Loaded afresh for each case, so changes do not add up.
    std::vector<char> image = image_of(VELKO_EMPTY_PROGRAM);
    c.change(image);
    const fs::path binary = directory.path() / "changed";
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the check reads them; opening truncates the previous case's file.
    std::ofstream(binary, std::ios::binary).write(image.data(), static_cast<std::streamsize>(image.size()));
    EXPECT_EQ(bench::why_not_static_pie(binary), c.reason) << c.name;
  }
}

}  // namespace
}  // namespace static_pie_test
