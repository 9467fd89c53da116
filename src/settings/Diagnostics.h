#pragma once

#include <ostream>
#include <string_view>

namespace verbaloom {

// The program's fixed diagnostic lines go to standard output, one line each, flushed as
// written so they interleave correctly with other output. Tests may redirect them.
void diagnostic(std::string_view line);
void setDiagnosticStream(std::ostream* stream);  // nullptr restores standard output

// A line that carries the user's text or clipboard contents. Standard output of a program
// started by the desktop or the bus ends up in the session log, so such lines are written
// only when the user asked for them: --verbose, or VERBALOOM_VERBOSE=1 in the environment.
void verboseDiagnostic(std::string_view line);
void setVerboseDiagnostics(bool on);
bool verboseDiagnostics();

}  // namespace verbaloom
