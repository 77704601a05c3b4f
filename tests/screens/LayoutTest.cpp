// The screens' layout tables, the pictures drawn from them, and the icons.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "assets/Assets.h"
#include "forms/gfx/Colors.h"
#include "forms/gfx/Jpeg.h"
#include "forms/gfx/PictureFit.h"
#include "forms/gfx/PngIcon.h"
#include "tests/screens/ProgramFixture.h"

namespace {

// Checks the layout tables of three screens while compiling, then the forms built from them, then
// the pictures those forms show and the icon decoder. CheckLayout passes by returning a false
// value, so a bad table stops the build before a test can run. The form tests call neither Start()
// nor Run(): they read the controls as the fixture's program built them.
static_assert(!forms::CheckLayout(TForm1::kLayout));
static_assert(!forms::CheckLayout(TForm3::kLayout));
static_assert(!forms::CheckLayout(TForm4::kLayout));

// Every node is bound to the screen member of its name, so handlers reach each control.
template <class T>
void ExpectEveryNodeBound(const T& screen) {
  for (const auto& node : T::kLayout) {
    SCOPED_TRACE(std::string(node.name));
    // The table must name a member to assign; the next check looks the control up by name in the
    // built form.
    EXPECT_NE(node.bind.assign, nullptr);
    EXPECT_NE(screen.FindComponent(node.name), nullptr);
  }
}

using Layout = ProgramFixture;

TEST_F(Layout, EveryNodeIsBuiltAndBound) {
  ExpectEveryNodeBound(*Form1);
  ExpectEveryNodeBound(*Form3);
  ExpectEveryNodeBound(*Form4);
  EXPECT_EQ(Form1->Label3->Parent(), Form1->Panel2);
  EXPECT_EQ(Form3->Label2->Parent(), Form3->Panel2);
  EXPECT_EQ(Form3->Panel2->Parent(), Form3->GroupBox1);
  // The result caption has no font of its own: it takes the frame's.
  EXPECT_EQ(Form3->Label2->GetFont(), Form3->GroupBox1->GetFont());
}

TEST_F(Layout, PicturesAreDrawnAtTheSizesOfTheirBoxes) {
  struct Case {
    const forms::Form* form;
    std::string_view name;
    forms::Size picture;
    forms::Size drawn;
  };
  // The last pair is the picture scaled to its box with its proportions kept and fractions
  // dropped: 120 x 100 at width 73 gives 100 * 73 / 120 = 60.8, so 60. Small pictures are enlarged
  // too, as 72 to 89.
  const Case cases[] = {
      {Form1, "Image1", {596, 563}, {177, 167}}, {Form1, "Image2", {696, 478}, {193, 132}},
      {Form1, "Image3", {486, 640}, {85, 113}},  {Form1, "Image4", {120, 100}, {73, 60}},
      {Form3, "Image1", {180, 350}, {115, 225}}, {Form3, "Image2", {180, 350}, {115, 225}},
      {Form3, "Image3", {112, 105}, {69, 65}},   {Form3, "Image4", {80, 73}, {73, 66}},
      {Form3, "Image5", {80, 73}, {73, 66}},     {Form3, "Image6", {310, 110}, {185, 65}},
      {Form4, "Image1", {72, 72}, {89, 89}},     {Form4, "Image11", {72, 72}, {89, 89}},
      {Form4, "Image3", {100, 100}, {57, 57}},   {Form4, "Image12", {100, 100}, {57, 57}},
      {Form4, "Image13", {100, 100}, {65, 65}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    const auto* image = c.form->Find<forms::Image>(c.name);
    // Stops the whole test, later cases included, because the pointer is dereferenced next.
    ASSERT_NE(image, nullptr);
    const auto size = forms::ReadJpegSize(assets::Find(image->Picture()));
    ASSERT_TRUE(size.has_value()) << image->Picture();
    EXPECT_EQ(*size, c.picture);
    EXPECT_EQ(forms::FitPicture(*size, {image->Width(), image->Height()}), c.drawn);
  }
  // The two tile columns use one tile, and both flower sprays one picture, one turned.
  EXPECT_EQ(Form3->Image4->Picture(), Form3->Image5->Picture());
  EXPECT_TRUE(Form3->Image5->Turned());
  EXPECT_FALSE(Form3->Image4->Turned());
}

TEST(PngIcon, DecodesEverySizeAndLeavesOutBrokenBytes) {
  const unsigned char garbage[] = {0x89, 'P', 'N', 'G', 0, 1, 2, 3};
  // The broken entry sits between two good ones, so skipping it must neither end the decoding nor
  // change the order: 16 first, then 32.
  const forms::PngIcon icon({assets::Find("globe_16.png"), garbage, assets::Find("globe.png"), {}});
  ASSERT_NE(icon.Image(), nullptr);
  const auto sizes = icon.Image()->sizes;
  ASSERT_EQ(sizes.size(), 2U);
  for (const auto& [size, picture] : {std::pair{16, sizes[0]}, std::pair{32, sizes[1]}}) {
    EXPECT_EQ(picture.width, size);
    EXPECT_EQ(picture.height, size);
    EXPECT_EQ(picture.argb.size(), static_cast<std::size_t>(size * size));
  }
  // With nothing decoded, Image() is null, not an image with an empty size list.
  EXPECT_EQ(forms::PngIcon({garbage}).Image(), nullptr);
  EXPECT_EQ(forms::PngIcon({{}}).Image(), nullptr);
}

}  // namespace
