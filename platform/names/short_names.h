// The 8.3 short-name rules of a long-name FAT volume, as pure functions on code page 437
// names: which names are valid short names, the aliases of the others, how the classic
// functions parse a name, and the wildcard match of the directory search.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::names::short_names {

// The capital of a letter a to z; every other code as it is, as DOS upper-cases names.
char upper_letter(char c);

// The name upper-cased when it is a valid 8.3 short name (1-8 valid characters, optionally
// a dot and 1-3 more); nullopt for every other name, "." and ".." included.
std::optional<std::string> as_short_name(std::string_view name);

// The alias of a long name with tail number n: up to six valid characters of the name
// (fewer when the number needs more digits), "~n", and a dot with up to three valid
// characters of the extension when it has one. For instance "LongFileName.sid", 1 gives
// "LONGFI~1.SID".
std::string alias(std::string_view long_name, uint32_t n);

// True when two names are the same ignoring the case of a-z, the only letters whose case
// DOS folds in a name. Since it touches single bytes below 80h alone, it compares the
// UTF-8 forms of two names as it compares the names.
bool equal_ignoring_case(std::string_view a, std::string_view b);

// True when a name has the form of an alias: its name part, before the first dot, ends in
// "~" and digits. No other name can equal an alias ignoring case.
bool has_alias_form(std::string_view name);

// The short names of the entries of one directory, given in sorted order of their host
// names: a valid short name keeps its upper-cased self unless an earlier entry took it;
// every other entry gets the alias with the smallest number free in the directory; "."
// and ".." keep themselves. `lossy` holds the names that stand in for host names with no
// long name (their code page 437 form with "?" for what it lacks), also sorted: each gets
// an alias, never itself, after all of `names`, so they change no other entry's short
// name. The result holds the short names of `names`, then those of `lossy`.
std::vector<std::string> assign(const std::vector<std::string>& names,
                                const std::vector<std::string>& lossy = {});

// A path component as the classic functions parse it: upper-cased, the name part cut to 8
// characters and the extension to 3, blanks that pad either part dropped, blanks inside
// kept; "." and ".." as they are.
std::string parse_classic(std::string_view component);

// The match of the classic directory search of a parsed pattern against a short name:
// "?" matches one character or none at the end of its part, "*" the rest of its part.
bool matches(std::string_view pattern, std::string_view short_name);

}  // namespace platform::names::short_names
