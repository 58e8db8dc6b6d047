// The fields of a PSID header that the report shows, in one table: where each lies, how
// many of its bytes the report uses and the first header version that has it. The reading,
// the report, the benchmark's floor, the fuzz target and the fault sweep's file follow from
// the table, so a new field is one row (and its report line, if it shows).
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace inspector {

// One row a field: its name, its offset, the bytes the report uses, the first version that
// has it. The format stores words most significant byte first; a one-byte field is the low
// byte of its word, and the bytes of the others are kept, and shown, in file order.
#define VELKO_PSID_HEADER_FIELDS(row)                                                  \
  row(header_version, 5, 1, 1)       /* low byte of the version word at 4 */           \
  row(data_offset, 7, 1, 1)          /* low byte of the data offset word at 6 */       \
  row(load_address, 8, 2, 1)                                                           \
  row(init_address, 10, 2, 1)                                                          \
  row(play_address, 12, 2, 1)                                                          \
  row(number_of_tunes, 15, 1, 1)     /* low byte of the tune count at 14 */            \
  row(default_tune, 17, 1, 1)        /* low byte of the start tune at 16 */            \
  row(speed, 18, 4, 1)                                                                 \
  row(music_title, 22, 30, 1)        /* the first 30 of its 32 bytes */                \
  row(music_author, 54, 30, 1)       /* the first 30 of its 32 bytes */                \
  row(copyright_comments, 86, 32, 1)

enum class Field : uint8_t {
#define VELKO_FIELD_NAME(name, offset, size, first_version) name,
  VELKO_PSID_HEADER_FIELDS(VELKO_FIELD_NAME)
#undef VELKO_FIELD_NAME
};

struct FieldLayout {
  Field field;
  uint32_t offset;
  uint16_t size;
  uint16_t first_version;

  constexpr uint32_t end() const { return offset + size; }
};

inline constexpr FieldLayout header_fields[] = {
#define VELKO_FIELD_ROW(name, offset, size, first_version) {Field::name, offset, size, first_version},
    VELKO_PSID_HEADER_FIELDS(VELKO_FIELD_ROW)
#undef VELKO_FIELD_ROW
};
// The reading takes the fields in this order, which is the order of the file.
static_assert(std::ranges::is_sorted(header_fields, {}, &FieldLayout::offset));

constexpr const FieldLayout& layout(Field field) { return header_fields[static_cast<size_t>(field)]; }

// The end of the fields that a header of the version has, by default of every field: a file
// of that size holds every byte the report reads from it.
constexpr uint32_t header_end(uint16_t version = UINT16_MAX) {
  uint32_t end = 0;
  for (const FieldLayout& field : header_fields) {
    if (field.first_version <= version) end = std::max(end, field.end());
  }
  return end;
}

// The header's bytes as the reading found them, each at its offset in the file; a byte of
// no field, and a field beyond the end of a short file, stays 0.
struct PsidHeader {
  std::array<uint8_t, header_end()> bytes{};

  std::span<uint8_t> field(Field f) { return std::span(bytes).subspan(layout(f).offset, layout(f).size); }
  std::span<const uint8_t> field(Field f) const {
    return std::span(bytes).subspan(layout(f).offset, layout(f).size);
  }
  // A one-byte field as the number it holds, 0 to 255.
  uint16_t number(Field f) const { return field(f)[0]; }
};

// The one byte the tune change rewrites.
constexpr uint32_t default_tune_offset = layout(Field::default_tune).offset;

}  // namespace inspector
