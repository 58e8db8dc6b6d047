// Whether a binary is linked as Velko's release is, a static position-independent
// executable: of ELF type ET_DYN, with no interpreter to load it and no shared library to
// need. Figures of a floor linked otherwise would measure the dynamic loader.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace bench {

// Nothing when the binary is a static PIE, or else what it is instead.
std::optional<std::string> why_not_static_pie(const std::filesystem::path& binary);

}  // namespace bench
