#pragma once
// What every forms test starts from: a headless display, an application on it whose picture
// source knows "sample.jpg", and a driver.

#include <ostream>
#include <span>
#include <string_view>

#include "forms/headless/Driver.h"
#include "forms/layout/Layout.h"
#include "tests/forms/SampleJpeg.h"

namespace forms {

// Readable values in test failures.
inline std::ostream& operator<<(std::ostream& os, const Color& c) {
  return os << "rgb(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "{" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "}";
}

}  // namespace forms

namespace forms_test {

struct Harness {
  Harness() {
    app.SetPictureSource([](std::string_view name) {
      return name == "sample.jpg" ? std::span<const unsigned char>(kSampleJpeg)
                                  : std::span<const unsigned char>();
    });
  }
  // A form built from the layout of T, shown and painted.
  template <class T>
  T* Shown() {
    T* form = forms::Create<T>(app);
    form->Show();
    driver.RunScript();
    return form;
  }

  forms::HeadlessDisplay display;
  forms::Application app{display};
  forms::Driver driver{display, app};
};

}  // namespace forms_test
