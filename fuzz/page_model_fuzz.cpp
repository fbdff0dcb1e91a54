// The model as the page sees it (src/web/page_model.h): whatever a page sends, in any order,
// with box numbers, carets and lengths out of range and texts of any characters.
//
// Each step is one byte choosing the call and the bytes after it its arguments:
//   edit(box, text, caret, length), select(box, start, length), focus(box), changes().
// After every step:
//   - nothing escapes the calls (an exception would reach libFuzzer as a crash), and no fault
//     ends an event inside them (the model reports each, and the target fails on it);
//   - changes() is an array of rows [box, "text", start, length] of boxes that exist, each box
//     once, with its selection inside its text, and right after it changes() is "[]";
//   - a caret move of a box whose news the page has not been shown is ignored;
//   - at most one box is marked, the focus is a box or the tab control, one dialog a beep.

#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "support/recording_platform.h"
#include "web/page_model.h"

namespace {

using mudatron::fuzz::Bytes;
using mudatron::fuzz::require;

struct Row {
  int box = 0;
  std::size_t length = 0;  // of the text, in UTF-16 units
  int start = 0;
  int selection = 0;
};

// Reads the rows of changes(); fails on anything else.
class Rows {
 public:
  explicit Rows(const std::string& json) : json_(json) {}

  std::vector<Row> read() {
    std::vector<Row> rows;
    expect('[');
    if (peek() == ']') {
      ++at_;
      end();
      return rows;
    }
    while (true) {
      Row row;
      expect('[');
      row.box = number();
      expect(',');
      row.length = text();
      expect(',');
      row.start = number();
      expect(',');
      row.selection = number();
      expect(']');
      rows.push_back(row);
      if (peek() == ']') break;
      expect(',');
    }
    ++at_;
    end();
    return rows;
  }

 private:
  char peek() const { return at_ < json_.size() ? json_[at_] : '\0'; }
  void expect(char c) {
    require(peek() == c, "changes(): expected '" + std::string(1, c) + "' at " +
                             std::to_string(at_) + " of " + json_);
    ++at_;
  }
  void end() const { require(at_ == json_.size(), "changes(): text after the array: " + json_); }
  int number() {
    const std::size_t from = at_;
    if (peek() == '-') ++at_;
    while (peek() >= '0' && peek() <= '9') ++at_;
    require(at_ > from && at_ - from < 11, "changes(): a bad number in " + json_);
    return std::stoi(json_.substr(from, at_ - from));
  }
  // Skips a string, returning its length in UTF-16 units.
  std::size_t text() {
    expect('"');
    std::size_t units = 0;
    while (peek() != '"') {
      require(peek() != '\0', "changes(): an unended text in " + json_);
      const auto byte = static_cast<unsigned char>(json_[at_]);
      require(byte >= 0x20, "changes(): a raw control character in " + json_);
      if (byte == '\\') {
        at_ += json_[at_ + 1] == 'u' ? 6 : 2;
        ++units;
      } else if (byte >= 0xF0) {
        at_ += 4;
        units += 2;
      } else if (byte >= 0xE0) {
        at_ += 3;
        ++units;
      } else if (byte >= 0xC0) {
        at_ += 2;
        ++units;
      } else {
        ++at_;
        ++units;
      }
    }
    ++at_;
    return units;
  }

  const std::string& json_;
  std::size_t at_ = 0;
};

void checkShown(mudatron::web::PageModel& model) {
  const std::vector<Row> rows = Rows(model.changes()).read();
  std::set<int> seen;
  for (const Row& row : rows) {
    require(row.box >= 0 && row.box < model.boxCount(),
            "changes() names box " + std::to_string(row.box));
    require(seen.insert(row.box).second, "changes() names a box twice");
    require(row.start >= 0 && row.selection >= 0 &&
                static_cast<std::size_t>(row.start + row.selection) <= row.length,
            "a selection outside its text in box " + std::to_string(row.box));
  }
  require(model.changes() == "[]", "changes() reports the same news twice");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mudatron::testing::RecordingPlatform platform;
  mudatron::web::PageModel model(platform, [](std::string_view message) {
    mudatron::fuzz::fail("a fault ended an event: " + std::string(message));
  });
  const int boxes = model.boxCount();
  for (int box = 0; box < boxes; ++box) model.bind(box);
  model.start();
  checkShown(model);
  mudatron::view::Inspection inspection = model.inspection();
  const auto focused = [&](int box) { return &inspection.box(box) == inspection.form().focus(); };
  Bytes bytes({data, size});
  while (!bytes.empty()) {
    switch (bytes.next() % 5) {
      case 0:
      case 1: {
        const int box = bytes.next() % (boxes + 4) - 2;
        const std::u16string text = bytes.text();
        const int caret = bytes.small(-2);
        model.edit(box, text, caret, bytes.small(-2));
        break;
      }
      case 2: {
        const int box = bytes.next() % (boxes + 4) - 2;
        const int start = bytes.small(-2);
        model.select(box, start, bytes.small(-2));
        break;
      }
      case 3:
        model.focus(bytes.next() % (boxes + 4) - 2);
        break;
      default: {
        // An edit, then a caret move to 1 in every other box before the page has been shown
        // the news: where the model wrote (its writes leave the caret at 0), the move must be
        // ignored. The focused box is left out: a repair's Backspace moves its caret.
        const int box = bytes.next() % (boxes + 4) - 2;
        const std::u16string text = bytes.text();
        checkShown(model);  // news of earlier steps carry the page's own carets
        model.edit(box, text, bytes.small(-2), bytes.small(-2));
        for (int i = 0; i < boxes; ++i) {
          if (i != box && !focused(i)) model.select(i, 1, 0);
        }
        for (const Row& row : Rows(model.changes()).read()) {
          if (row.box == box || focused(row.box)) continue;
          require(row.start == 0, "a caret move of box " + std::to_string(row.box) +
                                      " came before the page was shown its news");
        }
        break;
      }
    }
    int marked = 0;
    bool focusOnABox = inspection.form().focus() == nullptr;  // or on the tab control
    for (int i = 0; i < boxes; ++i) {
      marked += inspection.marked(i) ? 1 : 0;
      focusOnABox = focusOnABox || focused(i);
    }
    require(marked <= 1, "more than one box is marked");
    require(focusOnABox, "the focus is on no control");
    const std::string move = model.focusMove();
    require(move == "null" || move.starts_with("{\"box\":"),
            "a focus move that is no JSON: " + move);
    require(platform.beeps == static_cast<int>(platform.dialogs.size()), "a beep without dialog");
    if (bytes.next() % 3 == 0) checkShown(model);
  }
  checkShown(model);
  return 0;
}
