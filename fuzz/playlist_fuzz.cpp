// The playlist that the Windows scenario runner reads (tests/windows/playlist.h), as
// scripts/windows-scenario writes it. Whatever the bytes:
//   - reading either gives scenarios or throws std::invalid_argument, nothing else;
//   - a record written the way the script writes it (tabs between fields; \, tab and line feed
//     escaped) splits back into exactly the fields written.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "windows/playlist.h"

namespace {

std::string escape(std::string_view field) {
  std::string out;
  for (const char c : field) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  using namespace mudatron::windows::testing;

  try {
    (void)readPlaylist(text);
  } catch (const std::invalid_argument&) {
  }

  // The bytes as fields split at NUL: written as a record, read back the same.
  std::vector<std::string> fields(1);
  for (const char c : text) {
    if (c == '\0') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  std::string record;
  for (std::size_t i = 0; i < fields.size(); ++i)
    record += (i == 0 ? "" : "\t") + escape(fields[i]);
  if (splitRecord(record) != fields) std::abort();
  return 0;
}
