#include "forms/x11/X11Resources.h"

#include <vector>

namespace forms {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

struct Component {
  bool loose = false;  // bound by '*': any number of levels may come before it
  std::string_view text;
};

// "Xft.dpi", "*dpi", "Xft*Dpi": the components with their bindings; empty if malformed.
std::vector<Component> Split(std::string_view name) {
  std::vector<Component> components;
  bool loose = false;
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size() && name[i] != '.' && name[i] != '*') {
      continue;
    }
    if (i > begin) {
      components.push_back({loose, name.substr(begin, i - begin)});
      loose = false;
    }
    if (i < name.size()) {
      loose = loose || name[i] == '*';
    }
    begin = i + 1;
  }
  return components;
}

// How well an entry matches, compared level by level from the first: for each level how it
// was matched (3 by name, 2 by class, 1 by "?", 0 skipped by a loose binding), then whether
// its component was tightly bound.
using Score = std::array<int, 4>;

std::optional<Score> Match(const std::vector<Component>& entry,
                           const std::array<std::string_view, 2>& name,
                           const std::array<std::string_view, 2>& class_name) {
  std::optional<Score> best;
  // The entry's components against the query's levels, each level matched or, after a loose
  // binding, skipped; both lists must end together.
  const auto walk = [&](const auto& self, std::size_t e, std::size_t level, Score score) -> void {
    if (level == name.size()) {
      if (e == entry.size() && (!best || score > *best)) {
        best = score;
      }
      return;
    }
    if (e == entry.size()) {
      return;
    }
    const Component& c = entry[e];
    const int kind = c.text == name[level]         ? 3
                     : c.text == class_name[level] ? 2
                     : c.text == "?"               ? 1
                                                   : 0;
    if (kind > 0) {
      Score next = score;
      next[level * 2] = kind;
      next[level * 2 + 1] = c.loose ? 0 : 1;
      self(self, e + 1, level + 1, next);
    }
    if (c.loose) {
      self(self, e, level + 1, score);  // this level skipped
    }
  };
  walk(walk, 0, 0, Score{});
  return best;
}

}  // namespace

std::optional<std::string_view> FindResource(std::string_view resources,
                                             const std::array<std::string_view, 2>& name,
                                             const std::array<std::string_view, 2>& class_name) {
  std::optional<std::string_view> value;
  std::optional<Score> best;
  while (!resources.empty()) {
    const auto end = resources.find('\n');
    const std::string_view line = Trim(resources.substr(0, end));
    resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
    const auto colon = line.find(':');
    if (line.empty() || line.front() == '!' || colon == std::string_view::npos) {
      continue;
    }
    const auto score = Match(Split(Trim(line.substr(0, colon))), name, class_name);
    if (score && (!best || *score >= *best)) {
      best = score;
      value = Trim(line.substr(colon + 1));
    }
  }
  return value;
}

}  // namespace forms
