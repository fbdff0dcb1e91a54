#pragma once

#include <string>
#include <string_view>

#include "fields/form.h"

namespace mudatron::testing {

// Types `keys` into the focused box one key at a time, as a text box takes them: each key
// replaces the selection at the caret, and a full box takes no more characters.
inline void typeKeys(Form& form, std::u16string_view keys) {
  for (char16_t key : keys) {
    TextBox& focused = *form.focus();
    if (static_cast<int>(focused.text().size()) - focused.selLength() >= focused.maxLength()) {
      continue;
    }
    std::u16string edited = focused.text();
    edited.erase(static_cast<std::size_t>(focused.selStart()),
                 static_cast<std::size_t>(focused.selLength()));
    edited.insert(edited.begin() + focused.selStart(), key);
    focused.edit(edited, focused.selStart() + 1, 0);
  }
}

}  // namespace mudatron::testing
