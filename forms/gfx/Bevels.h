#pragma once
// How an edge or a rule is cut: what controls keep and the look (Style.h) draws.

#include <cstdint>

namespace forms {

// The two ways an edge or rule is cut into the surface, or none.
enum class BevelCut : std::uint8_t { None, Raised, Lowered };
// Where a bevel control draws its rule, or a box all round.
enum class BevelShape : std::uint8_t { BottomLine, TopLine, LeftLine, RightLine, Box };

}  // namespace forms
