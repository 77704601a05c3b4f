#pragma once

#include <span>
#include <string_view>

// The pictures and icons the screens show, compiled into the program.
namespace assets {

// The bytes of the embedded file `name` ("geese.jpg", "book.png"), or an empty span when there is
// none.
std::span<const unsigned char> Find(std::string_view name);

}  // namespace assets
