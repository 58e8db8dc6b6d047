// Long and short forms of a path: the long form from the service, the canonical short
// (8.3) form computed component by component with the short-name directory search.
#pragma once
#include <cstdint>

#include "longname/layer_parts.h"
#include "runtime/lstring.h"

namespace longname {

// Directory (up to its last colon or backslash), name and extension (from the last dot).
void SplitLongPath(const runtime::LString& path, runtime::LString& dir, runtime::LString& name,
                   runtime::LString& ext);
runtime::LString SqueezeBlanks(const runtime::LString& text, uint8_t largest_length);
// The component at position (1-based); the position moves past the next backslash.
runtime::LString NextPathComponent(const runtime::LString& path, uint16_t& position);
// First six characters, a tilde and a question mark.
void ShortAliasPattern(runtime::LString& text);

class PathConversion {
 public:
  PathConversion(runtime::Runtime& runtime, DosServices& dos, Redirect& redirect);

  runtime::LString LongPathName(const runtime::LString& path);
  runtime::LString ShortPathName(const runtime::LString& path);
  runtime::LString CurrentDirectoryPath();

 private:
  // Puts the current directory (of the current drive, or of the drive the directory names)
  // in front of a relative directory; false, with dos_error set, when there is none.
  bool make_absolute(runtime::LString& dir);
  // The current directory of the current drive with a trailing backslash, as
  // CurrentDirectoryPath gives it; 0, or the code of the read that could not get it.
  uint16_t read_current_directory(runtime::LString& path);
  // The code of a GetDir that gave no text, as it left it in io_result.
  uint16_t get_dir_failure() const;
  // Replaces each over-long component of an absolute directory by the short name of its
  // first alias match; false, with dos_error 3, when a component has none.
  bool resolve_components(runtime::LString& dir);

  runtime::Runtime& runtime_;
  DosServices& dos_;
  Redirect& redirect_;
};

}  // namespace longname
