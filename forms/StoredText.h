#pragma once
// A text as a control keeps it: a view of constant data (a layout's texts, the question bank)
// for as long as it comes from there, and a copy of its own once a program sets another. The
// question screens of every attempt are kept until exit, so they copy none of their layout's
// texts; 16 bytes where a std::string takes 32.

#include <cstdint>
#include <string_view>

namespace forms {

class StoredText {
 public:
  StoredText() = default;
  // A view of `text`, which must outlive this (a literal or a constant table).
  static StoredText Constant(std::string_view text);
  // A copy of `text`.
  static StoredText Copy(std::string_view text);

  ~StoredText() { Release(); }
  StoredText(StoredText&& other) noexcept;
  StoredText& operator=(StoredText&& other) noexcept;
  StoredText(const StoredText&) = delete;
  StoredText& operator=(const StoredText&) = delete;

  std::string_view View() const { return {data_, size_}; }
  bool Empty() const { return size_ == 0; }

 private:
  StoredText(const char* data, std::uint32_t size, bool owned)
      : data_(data), size_(size), owned_(owned) {}
  void Release();

  const char* data_ = "";
  std::uint32_t size_ = 0;
  bool owned_ = false;  // data_ was allocated by Copy
};

}  // namespace forms
