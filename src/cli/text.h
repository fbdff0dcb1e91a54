#pragma once

// Texts at the command line's edges: arguments and output are UTF-8, the pages' texts UTF-16.

#include <string>
#include <string_view>

#include "fields/utf8.h"

namespace mudatron::cli {

// The UTF-16 text of an argument. Arguments are UTF-8 on every system this program runs on;
// one that is not valid UTF-8 is read as Latin-1, one byte a character, so that a shell in an
// ISO-8859 locale still passes "ºC".
std::u16string fromUtf8(std::string_view bytes);

using mudatron::toUtf8;

// A text quoted for a message, «so»: control characters shown as "?", and a long one
// shortened, so that no argument can write on the terminal in its own way. The bytes form reads
// them as an argument is read.
std::string quoted(std::u16string_view text);
std::string quoted(std::string_view bytes);

// The same text folded for comparing names as a user types them: capitals to small letters,
// accented vowels to plain ones, and the degree sign to the masculine ordinal the captions use.
std::u16string fold(std::u16string_view text);

}  // namespace mudatron::cli
