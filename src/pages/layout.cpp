#include "layout.h"

namespace mudatron {

namespace {

std::u16string_view trimmed(std::u16string_view text) {
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
  return text;
}

}  // namespace

std::u16string caption(const PageLayout& layout, const FieldLayout& field) {
  const LabelLayout* row = labelNamed(layout, field.label);
  if (row == nullptr) return std::u16string(field.name);
  std::u16string text(trimmed(row->caption));
  if (const LabelLayout* column = labelNamed(layout, field.heading)) {
    text += u' ';
    text += trimmed(column->caption);
  }
  return text;
}

}  // namespace mudatron
