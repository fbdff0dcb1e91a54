// fuzz_seeds OUTPUT_DIR SCENARIO_FILE...
//
// Makes the seed corpora of the fuzz targets from the end-to-end scenarios, into
// OUTPUT_DIR/readings, OUTPUT_DIR/displays and OUTPUT_DIR/keys (scripts/fuzz seeds runs it):
//   readings: every typed or pasted text and every text a scenario expects in a field;
//   displays: the doubles of those texts and of the expected base values, and the edges of the
//             displays (zero of both signs, the 2^96 limit of the decimal, the exponent-form
//             boundaries of the plain display, subnormals, infinities, a NaN);
//   keys:     each scenario's focus moves, page switches, typing, pastes and editing keys.
// A file is named after a hash of its bytes, so running it again adds nothing twice.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "key_ops.h"
#include "pages/main_model.h"
#include "support/recording_platform.h"

namespace {

namespace fs = std::filesystem;
using mudatron::fuzz::KeyOp;
using mudatron::fuzz::KeyWriter;
using mudatron::fuzz::Move;

std::u16string fromUtf8(std::string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    char32_t c = byte;
    int extra = 0;
    if (byte >= 0xF0) {
      c = byte & 0x07;
      extra = 3;
    } else if (byte >= 0xE0) {
      c = byte & 0x0F;
      extra = 2;
    } else if (byte >= 0xC0) {
      c = byte & 0x1F;
      extra = 1;
    }
    ++i;
    for (; extra > 0 && i < text.size(); --extra, ++i) {
      c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    }
    if (c >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

std::string narrow(std::u16string_view text) {
  std::string out;
  for (const char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// A scenario argument written TEXT: one pair of enclosing double quotes removed.
std::string unquote(std::string text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    return text.substr(1, text.size() - 2);
  }
  return text;
}

class Corpus {
 public:
  explicit Corpus(fs::path folder) : folder_(std::move(folder)) { fs::create_directories(folder_); }

  void add(const std::string& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;  // FNV-1a
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    char name[24];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    if (!names_.insert(name).second) return;
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  std::size_t size() const { return names_.size(); }

 private:
  fs::path folder_;
  std::set<std::string> names_;
};

std::string bytesOf(double value) {
  std::string bytes(sizeof value, '\0');
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}

// The double of a scenario text when it reads as one with a point: nullopt otherwise.
std::optional<double> numberOf(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return std::nullopt;
  return value;
}

void addEdges(Corpus& displays) {
  const double twoTo96 = std::ldexp(1.0, 96);
  for (const double value : {0.0,
                             -0.0,
                             twoTo96,
                             std::nextafter(twoTo96, 0.0),
                             -twoTo96,
                             7.92281625142643e28,
                             7.922816251426434e28,
                             7.922816251426435e28,
                             1e28,
                             1e-28,
                             5e-29,
                             4.9e-29,
                             1e-29,
                             1e15,
                             999999999999999.0,
                             999999999999999.5,
                             1e14,
                             0.0001,
                             0.00009999999999999999,
                             1e-5,
                             0.000123456789012345,
                             123456789012345678.0,
                             0.5,
                             -0.5,
                             2.5,
                             1.0 / 3,
                             -2.0 / 3,
                             DBL_MAX,
                             DBL_MIN,
                             std::nextafter(0.0, 1.0),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()}) {
    displays.add(bytesOf(value));
  }
}

struct Seeds {
  Corpus readings;
  Corpus displays;
  Corpus keys;
};

class ScenarioReader {
 public:
  ScenarioReader(Seeds& seeds, mudatron::pages::MainModel& model) : seeds_(seeds), model_(model) {}

  void read(std::istream& in) {
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::size_t start = line.find_first_not_of(" \t");
      if (start == std::string::npos || line[start] == '#') continue;
      line = line.substr(start);
      const std::size_t blank = line.find(' ');
      const std::string word = line.substr(0, blank);
      const std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
      command(word, rest);
    }
    finish();
  }

 private:
  void command(const std::string& word, const std::string& rest) {
    if (word == "scenario") {
      finish();
      return;
    }
    if (word == "regional") {
      comma_ = rest.rfind(",", 0) == 0;
      keys_ = KeyWriter(comma_);
    } else if (word == "focus" || word == "click") {
      focus(rest);
    } else if (word == "page") {
      keys_.key(KeyOp::kFocusTabs);
    } else if (word == "type" || word == "paste") {
      const std::u16string text = fromUtf8(unquote(rest));
      reading(text);
      if (word == "type") {
        keys_.type(text);
      } else {
        keys_.paste(text);
      }
    } else if (word == "key") {
      key(rest);
    } else if (word == "select") {
      int start = 0;
      int length = 0;
      std::istringstream(rest) >> start >> length;
      keys_.select(start, length);
    } else if (word == "expect") {
      expect(rest);
    }
  }

  void focus(const std::string& name) {
    const std::u16string wanted = fromUtf8(name);
    std::size_t index = 0;
    for (const mudatron::TextBox& box : model_.form().boxes()) {
      if (box.name() == wanted) {
        keys_.focus(index);
        return;
      }
      ++index;
    }
    if (name == "SSTab1") keys_.key(KeyOp::kFocusTabs);
  }

  void key(const std::string& rest) {
    std::istringstream words(rest);
    std::string name;
    int count = 1;
    words >> name >> count;
    for (int i = 0; i < count; ++i) {
      if (name == "Backspace") {
        keys_.key(KeyOp::kBackspace);
      } else if (name == "Delete") {
        keys_.key(KeyOp::kDelete);
      } else if (name == "Left") {
        keys_.move(Move::kLeft);
      } else if (name == "Right") {
        keys_.move(Move::kRight);
      } else if (name == "Home") {
        keys_.move(Move::kHome);
      } else if (name == "End") {
        keys_.move(Move::kEnd);
      } else if (name == "Ctrl+A") {
        keys_.select(0, 15);
      }
    }
  }

  // `expect NAME TEXT` of a field, and `expect base NAME VALUE`.
  void expect(const std::string& rest) {
    const std::size_t blank = rest.find(' ');
    if (blank == std::string::npos) return;
    const std::string what = rest.substr(0, blank);
    const std::string argument = rest.substr(blank + 1);
    if (what == "base") {
      const std::size_t second = argument.find(' ');
      if (second == std::string::npos) return;
      if (const auto value = numberOf(argument.substr(second + 1))) {
        seeds_.displays.add(bytesOf(*value));
      }
      return;
    }
    if (model_.form().find(fromUtf8(what)) == nullptr) return;
    reading(fromUtf8(unquote(argument)));
  }

  void reading(const std::u16string& text) {
    if (const auto bytes = mudatron::fuzz::encodeNarrow(text)) seeds_.readings.add(*bytes);
    if (comma_) return;
    if (const auto value = numberOf(narrow(text))) seeds_.displays.add(bytesOf(*value));
  }

  void finish() {
    if (!keys_.empty()) {
      const std::vector<std::uint8_t>& bytes = keys_.bytes();
      seeds_.keys.add(std::string(bytes.begin(), bytes.end()));
    }
    comma_ = false;
    keys_ = KeyWriter(false);
  }

  Seeds& seeds_;
  mudatron::pages::MainModel& model_;
  bool comma_ = false;
  KeyWriter keys_{false};
};

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: fuzz_seeds OUTPUT_DIR SCENARIO_FILE...\n");
    return 2;
  }
  const fs::path output = argv[1];
  Seeds seeds{Corpus(output / "readings"), Corpus(output / "displays"), Corpus(output / "keys")};
  addEdges(seeds.displays);
  mudatron::testing::RecordingPlatform platform;
  mudatron::pages::MainModel model(platform);
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "fuzz_seeds: cannot read %s\n", argv[i]);
      return 1;
    }
    ScenarioReader(seeds, model).read(in);
  }
  std::printf("readings %zu, displays %zu, keys %zu seeds in %s\n", seeds.readings.size(),
              seeds.displays.size(), seeds.keys.size(), output.c_str());
  return 0;
}
