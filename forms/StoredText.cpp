/*
 * The pointer, size and ownership flag change together, and owned_ is true only for a buffer from
 * Copy, so Release frees that one and leaves viewed text alone.
 */
#include "forms/StoredText.h"

#include <algorithm>
#include <utility>

namespace forms {

StoredText StoredText::Constant(std::string_view text) {
  return {text.data(), static_cast<std::uint32_t>(text.size()), false};
}

StoredText StoredText::Copy(std::string_view text) {
  if (text.empty()) {
    return {};
  }
  char* data = new char[text.size()];
  std::copy(text.begin(), text.end(), data);
  return {data, static_cast<std::uint32_t>(text.size()), true};
}

// The source gives up ownership, so its destructor does not free the buffer taken here.
StoredText::StoredText(StoredText&& other) noexcept
    : data_(std::exchange(other.data_, "")),
      size_(std::exchange(other.size_, 0)),
      owned_(std::exchange(other.owned_, false)) {}

StoredText& StoredText::operator=(StoredText&& other) noexcept {
  // On self-assignment, Release would drop the very text being moved.
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, "");
    size_ = std::exchange(other.size_, 0);
    owned_ = std::exchange(other.owned_, false);
  }
  return *this;
}

void StoredText::Release() {
  if (owned_) {
    delete[] data_;
  }
  data_ = "";
  size_ = 0;
  owned_ = false;
}

}  // namespace forms
