/*
 * Turns the pictures of an IconImage into two icon handles, one for each size the system reports,
 * and hands them to windows. A picture is chosen by width, checked, then copied into a bitmap from
 * which Windows builds the icon. WM_SETICON passes the handle itself, so a Win32Icon must outlive
 * its use by a window.
 */
#include "forms/win32/Win32Icon.h"

#include <cstdint>
#include <cstring>

namespace forms {
namespace {

// The smallest picture at least `side` pixels wide, else the largest.
const IconPicture* Nearest(const IconImage& image, int side) {
  const IconPicture* best = nullptr;
  for (const IconPicture& picture : image.sizes) {
    // For side 32 and widths 16, 48, 32: 16 comes first, 48 replaces it as too small, then 32
    // replaces 48 as the tighter fit. Equal widths keep the earlier picture.
    if (best == nullptr || (best->width < side && picture.width > best->width) ||
        (picture.width >= side && picture.width < best->width)) {
      best = &picture;
    }
  }
  return best;
}

// A 32-bit icon from straight (not premultiplied) ARGB rows, top to bottom: the form
// CreateIconIndirect takes, with an all-zero mask (the alpha channel decides).
HICON MakeIcon(const IconPicture& picture) {
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof(header);
  header.bV5Width = picture.width;
  header.bV5Height = -picture.height;  // top-down, as the pictures are
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP color = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS,
                                   &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (color == nullptr) {
    return nullptr;
  }
  // One copy serves because 32-bit rows have no padding; the caller has matched the pixel count to
  // the bitmap.
  std::memcpy(bits, picture.argb.data(), picture.argb.size_bytes());
  HBITMAP mask = CreateBitmap(picture.width, picture.height, 1, 1, nullptr);
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmMask = mask;
  info.hbmColor = color;
  HICON icon = CreateIconIndirect(&info);
  // CreateIconIndirect copies both bitmaps, so they are released even when it fails.
  DeleteObject(mask);
  DeleteObject(color);
  return icon;
}

HICON MakeIcon(const IconImage& image, int side) {
  const IconPicture* picture = Nearest(image, side);
  // Guards the copy above: a 32 by 32 picture must hold exactly 1024 pixels.
  const bool whole = picture != nullptr && picture->width > 0 && picture->height > 0 &&
                     picture->argb.size() == static_cast<std::size_t>(picture->width) *
                                                 static_cast<std::size_t>(picture->height);
  return whole ? MakeIcon(*picture) : nullptr;
}

}  // namespace

Win32Icon::Win32Icon(const IconImage& image)
    : big_(MakeIcon(image, GetSystemMetrics(SM_CXICON))),
      small_(MakeIcon(image, GetSystemMetrics(SM_CXSMICON))) {}

Win32Icon::~Win32Icon() {
  if (big_ != nullptr) {
    DestroyIcon(big_);
  }
  if (small_ != nullptr) {
    DestroyIcon(small_);
  }
}

void Win32Icon::SetOn(HWND window) const {
  // A null handle leaves the window without an icon of that size.
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big_));
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_));
}

}  // namespace forms
