#include "tests/e2e/support/FontConfig.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace e2e {
namespace {

// A fontconfig rule that gives the faces of `family` the family name `as` when it reads them.
std::string Rename(const std::string& family, const std::string& as) {
  return "  <match target=\"scan\"><test name=\"family\"><string>" + family +
         "</string></test><edit name=\"family\" mode=\"assign\"><string>" + as +
         "</string></edit></match>\n";
}

}  // namespace

const char* FontsName(Fonts fonts) {
  switch (fonts) {
    case Fonts::System:
      return "System";
    case Fonts::DejaVuOnly:
      return "DejaVuOnly";
    case Fonts::NoFont:
      return "NoFont";
    case Fonts::SansOnly:
      return "SansOnly";
    case Fonts::LatinSans:
      return "LatinSans";
    case Fonts::LatinMsSansSerif:
      return "LatinMsSansSerif";
  }
  return "";
}

std::pair<std::string, std::optional<std::string>> FontConfigEntry(Fonts fonts,
                                                                   const std::string& dir) {
  if (fonts == Fonts::System) {
    const char* now = std::getenv("FONTCONFIG_FILE");
    return {"FONTCONFIG_FILE", now != nullptr ? std::optional<std::string>(now) : std::nullopt};
  }
  // One folder per test process: tests run in parallel, and two of them writing one
  // configuration at once make fontconfig complain. Its cache folder is missing at every
  // start, as on a fresh account: the program makes it, and only once (a second thread
  // loading the configuration at the same time would lose the race to make it and print
  // "No writable cache directories", which the tests of the program's stderr catch).
  const std::string name =
      std::string("fonts-") + FontsName(fonts) + "-" + std::to_string(getpid());
  const std::filesystem::path base = std::filesystem::path(dir) / name;
  std::filesystem::remove_all(base / "cache");
  std::filesystem::create_directories(base);
  const std::string path = (base / "fonts.conf").string();
  std::ofstream file(path, std::ios::trunc);
  file << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
       << "<fontconfig>\n";
  if (fonts == Fonts::DejaVuOnly) {
    file << "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n";
  }
  if (fonts == Fonts::SansOnly) {
    file << "  <dir>/usr/share/fonts/truetype/liberation2</dir>\n"
         << "  <selectfont><rejectfont><glob>*/LiberationSerif-*</glob></rejectfont>"
         << "</selectfont>\n";
  }
  if (fonts == Fonts::LatinSans || fonts == Fonts::LatinMsSansSerif) {
    // Latin-only copies of Liberation Sans and Serif, which fontconfig names as the
    // originals: the sans "Liberation Sans", or "MS Sans Serif" where asked.
    const char* sans = fonts == Fonts::LatinSans ? "Liberation Sans" : "MS Sans Serif";
    file << "  <dir>" E2E_LATIN_FONT_DIR "</dir>\n"
         << Rename("Latin Sans", sans) << Rename("Latin Serif", "Liberation Serif");
  }
  file << "  <cachedir>" << (base / "cache").string() << "</cachedir>\n</fontconfig>\n";
  if (!file) {
    throw std::runtime_error("cannot write " + path);
  }
  return {"FONTCONFIG_FILE", path};
}

}  // namespace e2e
