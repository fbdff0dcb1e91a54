#include "output.h"

#include <algorithm>

#include "text.h"

namespace mudatron::cli {

std::string jsonString(std::u16string_view text) {
  std::string out = "\"";
  for (const char c : toUtf8(text)) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[(c >> 4) & 0xF];
      out += kHex[c & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string aligned(const std::vector<std::vector<std::u16string>>& rows) {
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    widths.resize(std::max(widths.size(), row.size()));
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  }
  std::string out;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      line += toUtf8(row[i]);
      if (i + 1 < row.size()) line += std::string(widths[i] - row[i].size() + 2, ' ');
    }
    out += line + "\n";
  }
  return out;
}

std::string namedValues(const std::vector<std::pair<std::u16string, const Shown*>>& values,
                        Format format) {
  std::string out;
  switch (format) {
    case Format::kText: {
      std::vector<std::vector<std::u16string>> rows;
      for (const auto& [shownCaption, value] : values) rows.push_back({shownCaption, value->text});
      return aligned(rows);
    }
    case Format::kTsv:
    case Format::kCsv:
      for (const auto& [shownCaption, value] : values) {
        out += toUtf8(value->name) + "\t" + toUtf8(value->text) + "\n";
      }
      return out;
    case Format::kJson:
      out = "{\n";
      for (std::size_t i = 0; i < values.size(); ++i) {
        const Shown& value = *values[i].second;
        out += "  " + jsonString(value.name) + ": " + toUtf8(value.number) +
               (i + 1 < values.size() ? ",\n" : "\n");
      }
      return out + "}\n";
  }
  return out;
}

}  // namespace mudatron::cli
