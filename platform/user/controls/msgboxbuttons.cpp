/*
 * Answers questions about a message box from its type bits alone, without a window. The button
 * list for a type is the common source: the default index, the Escape answer and the match for a
 * scripted answer are all worked out from it. A change to a button set therefore reaches all
 * three.
 */
#include "user/controls/msgboxbuttons.h"

#include "user/controls/winctl.h"

#include <cctype>

namespace vyr::user {
namespace {

constexpr MessageBoxButton kOk{"OK", IDOK};
constexpr MessageBoxButton kCancel{"Cancel", IDCANCEL};
constexpr MessageBoxButton kAbort{"&Abort", IDABORT};
constexpr MessageBoxButton kRetry{"&Retry", IDRETRY};
constexpr MessageBoxButton kIgnore{"&Ignore", IDIGNORE};
constexpr MessageBoxButton kYes{"&Yes", IDYES};
constexpr MessageBoxButton kNo{"&No", IDNO};

// Drops every ampersand, so "&Yes" becomes "Yes".
std::string Plain(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != '&') out += c;
  }
  return out;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

std::vector<MessageBoxButton> MessageBoxButtons(UINT type) {
  // The mask removes the icon, default and modality bits: 0x0124 becomes 0x0004 and gives Yes and
  // No.
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {kOk, kCancel};
    case MB_ABORTRETRYIGNORE: return {kAbort, kRetry, kIgnore};
    case MB_YESNOCANCEL: return {kYes, kNo, kCancel};
    case MB_YESNO: return {kYes, kNo};
    case MB_RETRYCANCEL: return {kRetry, kCancel};
    default: return {kOk};
  }
}

size_t MessageBoxDefaultIndex(UINT type) {
  const size_t count = MessageBoxButtons(type).size();
  const size_t wanted = (type & MB_DEFMASK) == MB_DEFBUTTON3 ? 2 : (type & MB_DEFMASK) == MB_DEFBUTTON2 ? 1 : 0;
  // MB_DEFBUTTON3 on a Yes/No box asks for index 2 of two buttons and falls back to 0.
  return wanted < count ? wanted : 0;
}

int MessageBoxEscapeId(UINT type) {
  const auto buttons = MessageBoxButtons(type);
  for (const auto& b : buttons) {
    if (b.id == IDCANCEL) return IDCANCEL;
  }
  // Yes/No and Abort/Retry/Ignore have no Cancel and more than one button, so they give 0.
  return buttons.size() == 1 ? IDOK : 0;
}

std::optional<int> MessageBoxAnswerId(UINT type, std::string_view answer) {
  const std::string wanted = Plain(answer);
  for (const auto& b : MessageBoxButtons(type)) {
    if (SameIgnoringCase(Plain(b.text), wanted)) return b.id;
  }
  return std::nullopt;
}

std::string MessageBoxButtonName(int id) {
  for (const auto& b : {kOk, kCancel, kAbort, kRetry, kIgnore, kYes, kNo}) {
    if (b.id == id) return Plain(b.text);
  }
  // An id outside the seven standard buttons is shown as its number.
  return std::to_string(id);
}

std::string MessageBoxCaption(LPCSTR caption) { return caption ? std::string(caption) : std::string("Error"); }

}  // namespace vyr::user
