// A property that an input broke: said on standard error, then an abort, so that libFuzzer
// stops, keeps the input as an artifact and shows where it happened.
#pragma once
#include <cstdio>
#include <cstdlib>

namespace fuzz {

[[noreturn]] inline void finding(const char* what) {
  std::fprintf(stderr, "finding: %s\n", what);
  std::abort();
}

inline void expect(bool holds, const char* what) {
  if (!holds) finding(what);
}

}  // namespace fuzz
