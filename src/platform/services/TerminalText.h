// Text bound for a terminal (journal lines, errors, summaries): control characters in it are shown,
// not obeyed, so a file name or a script token can neither clear the screen nor fake a line; and a
// list of problems is bounded, so a runaway input cannot flood it. The JSON outputs do not pass
// through here: their encoder escapes what JSON needs.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace haulroad {

/// At most this many problems are printed; the rest are counted ("... and N more").
inline constexpr std::size_t kMaxProblems = 50;

/// `text` with every control character written out: a newline as `\n`, a tab as `\t`, a carriage
/// return as `\r`, any other C0 or C1 control character, DEL and every byte that is not part of
/// well-formed UTF-8 as `\xNN` (a C1 character by its two bytes). Everything else, letters of any
/// script included, stays as it is.
std::string printable(std::string_view text);

/// Prints each problem as one printable line, at most kMaxProblems of them, then
/// `... and N more` when there were more.
void printProblems(std::ostream& out, const std::vector<std::string>& problems);

}  // namespace haulroad
