// Packing of the DDE messages' lParam as the peers of a conversation read it, and the parsing
// of execute command strings such as "[CreateGroup(VYR)][ShowGroup(VYR,1)]".
#pragma once

#include "wintypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vyr::user::dde {

// WM_DDE_INITIATE, and WM_DDE_ACK answering it: application and topic atoms.
LPARAM PackInitiate(ATOM application, ATOM topic);
void UnpackInitiate(LPARAM lParam, ATOM* application, ATOM* topic);

// WM_DDE_EXECUTE: the global memory block holding the command text.
LPARAM PackExecute(HGLOBAL commands);
HGLOBAL UnpackExecute(LPARAM lParam);

// WM_DDE_ACK answering an execute (or any message carrying data): the status word
// (DDE_FACK, DDE_FBUSY, the application's code in the low byte) and the item or block.
LPARAM PackAck(WORD status, WORD item);
void UnpackAck(LPARAM lParam, WORD* status, WORD* item);

// One bracketed command of an execute string: its name and its comma-separated arguments.
struct Command {
  std::string name;
  std::vector<std::string> args;
};
// The commands of an execute string in order; empty when the text is not well formed
// (every command in brackets, arguments in parentheses, quotes allowed round an argument).
std::optional<std::vector<Command>> ParseExecute(std::string_view text);

}  // namespace vyr::user::dde
