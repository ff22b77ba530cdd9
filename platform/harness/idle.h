// What runs when the program is next idle: the window manager calls RunIdleHooks whenever it
// finds no message to return; the script (and anything else that acts "as a user would") adds
// a hook here.
#pragma once

#include <functional>
#include <string>

namespace vyr::harness {

void AddIdleHook(std::function<void()> hook);
// Runs every hook; the first call also starts the machine file's script (harness/script.h).
// `keysOnly`: the program is idle in a look at key messages alone (a long job that a key press
// may abort), so it would see nothing else a user did; IdleReadsOnlyKeys tells the hooks.
void RunIdleHooks(bool keysOnly = false);
bool IdleReadsOnlyKeys();

// The answer the next message box gets: pushed by the script's `answer` line and taken by the
// message box when it opens. False when none is waiting.
void PushAnswer(const std::string& button);
bool TakeAnswer(std::string& button);

}  // namespace vyr::harness
