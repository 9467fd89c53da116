#pragma once

#include <ostream>
#include <string_view>

namespace verbaloom {

// The program's fixed diagnostic lines go to standard output, one line each, flushed as
// written so they interleave correctly with other output. Tests may redirect them.
void diagnostic(std::string_view line);
void setDiagnosticStream(std::ostream* stream);  // nullptr restores standard output

// Lines that carry user text or clipboard contents are printed only when the user asked
// for them (--verbose): a program started by the desktop writes to the session log.
void setVerboseDiagnostics(bool on);
bool verboseDiagnostics();

}  // namespace verbaloom
