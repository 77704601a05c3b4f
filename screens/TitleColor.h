#pragma once
// One colour of the title screen's fade-in: either a fixed colour or a system colour of the
// desktop scheme, which is looked up each time the colour is used rather than copied once.

#include "forms/gfx/Geometry.h"

class TitleColor {
 public:
  using SystemColor = forms::Color (*)();

  constexpr TitleColor(forms::Color fixed) : fixed_(fixed) {}
  constexpr TitleColor(SystemColor system) : system_(system) {}

  forms::Color Get() const { return system_ ? system_() : fixed_; }

 private:
  forms::Color fixed_{};
  SystemColor system_ = nullptr;
};
