// The event log: every message box, beep, window creation and destruction and script step,
// one line each, to the file the machine config names, and kept in memory for C++ tests.
// A line is "<virtual or real ms> <kind> <detail>".
#pragma once

#include <string>
#include <vector>

namespace vyr::harness {

void LogEvent(const std::string& kind, const std::string& detail);

// Quotes a text for a log line: "..." with \n, \t, \" and \\ escaped.
std::string Quote(const std::string& text);

// Tests: the lines logged since the last clear, without their time stamps.
const std::vector<std::string>& EventLines();
void ClearEventLines();

}  // namespace vyr::harness
