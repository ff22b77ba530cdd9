// Addressing a dialog's controls by number: texts, numbers, messages and button checks.
#include "machine/clock.h"
#include "user/controls/ctlcommon.h"
#include "user/controls/winctl.h"

#include <cctype>
#include <string>

namespace vyr::user {
namespace {

// A number as GetDlgItemInt reads it: blanks, an optional '-' when signed, digits, nothing after.
bool ParseInt(const std::string& text, bool is_signed, long& out) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (is_signed && i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    // Stops before more digits can overflow the long. 65535 passes and 65536 is refused here; the
    // signed range is narrower and is tested once the sign is applied.
    if (value > 65535) return false;
  }
  while (i < text.size() && text[i] == ' ') ++i;
  if (i != text.size()) return false;
  out = negative ? -value : value;
  // "-32768" passes because 32768 is below the earlier limit, while "32768" without the sign
  // fails.
  if (is_signed) return out >= -32768 && out <= 32767;
  return true;
}

}  // namespace

}  // namespace vyr::user

using namespace vyr::user;

HWND GetDlgItem(HWND dialog, int id) {
  VYR_PREEMPT();
  for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
    // Ids are compared as 16-bit words, so -1 matches a stored 0xFFFF. With duplicate ids the
    // first child in z-order wins.
    if (GetWindowWord(h, GWW_ID) == static_cast<WORD>(id)) return h;
  }
  return 0;
}

int GetDlgCtrlID(HWND control) {
  VYR_PREEMPT();
  return static_cast<int16_t>(GetWindowWord(control, GWW_ID));
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  VYR_PREEMPT();
  if (const HWND h = GetDlgItem(dialog, id)) SetWindowText(h, text);
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int max_count) {
  VYR_PREEMPT();
  const HWND h = GetDlgItem(dialog, id);
  if (!h) {
    // A missing control gives an empty string, so the caller does not read old buffer contents as
    // the control's text.
    if (buffer && max_count > 0) buffer[0] = '\0';
    return 0;
  }
  return GetWindowText(h, buffer, max_count);
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed) {
  VYR_PREEMPT();
  // Only the low 16 bits count when signed: 65535 is written as "-1" signed and as "65535"
  // unsigned.
  const std::string text = is_signed ? std::to_string(static_cast<int16_t>(value)) : std::to_string(value);
  SetDlgItemText(dialog, id, text.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed) {
  VYR_PREEMPT();
  // Cleared first so that both early returns report failure; the returned 0 alone cannot be told
  // from a field holding 0.
  if (translated) *translated = FALSE;
  const HWND h = GetDlgItem(dialog, id);
  if (!h) return 0;
  long value = 0;
  if (!ParseInt(WindowText(h), is_signed != 0, value)) return 0;
  if (translated) *translated = TRUE;
  return static_cast<UINT>(value);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  VYR_PREEMPT();
  const HWND h = GetDlgItem(dialog, id);
  return h ? SendMessage(h, message, wParam, lParam) : 0;
}

void CheckDlgButton(HWND dialog, int id, UINT check) {
  VYR_PREEMPT();
  SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0);
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  VYR_PREEMPT();
  const HWND h = GetDlgItem(dialog, id);
  return h ? static_cast<UINT>(SendMessage(h, BM_GETCHECK, 0, 0)) : 0;
}

void CheckRadioButton(HWND dialog, int first_id, int last_id, int check_id) {
  VYR_PREEMPT();
  // Both ends are included. Ids without a control are passed over by SendDlgItemMessage, and a
  // `check_id` outside the range clears the whole group.
  for (int id = first_id; id <= last_id; ++id) {
    SendDlgItemMessage(dialog, id, BM_SETCHECK, id == check_id ? 1 : 0, 0);
  }
}
