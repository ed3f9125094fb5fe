/*
 * Sets up a fake console and the driver's strings for the text tests, and reads back what the
 * console shows. The constructor registers the strings, allocates the buffers and sets the text
 * mode before it resets the text region. Calls that wait for keys run through the firmware and
 * leave their result in status_.
 */
#include "tests/textui/text_screen.h"

#include "engine/hii/strings.h"
#include "engine/state.h"
#include "tests/support/paths.h"
#include "textui/screen/post_text.h"
#include "textui/screen/screen.h"
#include "uefi/hii_database.h"

namespace textui {

TextScreenTest::TextScreenTest() {
  const Bytes strings = tests::ReadWholeFile(tests::BuildPath("resources/driver_strings.bin"));
  auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
  database->NewPackageList(database,
                           reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(strings.data()),
                           nullptr, &engine::State().hii_handle);
  engine::State().post_state = PostState::BootFlow;
  // A constructor cannot use ASSERT_EQ, which returns on failure; a failed step is recorded and
  // the setup goes on.
  EXPECT_EQ(AllocateScreenBuffers(), EFI_SUCCESS);
  EXPECT_EQ(SetTextModeToScreenSize(), EFI_SUCCESS);
  ResetPostTextRegion();
}

void TextScreenTest::UseNarrowConsole() {
  console().SetModes({{80, 25}});
  SetTextModeToScreenSize();
}

EFI_STRING_ID TextScreenTest::AddText(std::u16string_view text) {
  return engine::AddStringAllLanguages(engine::OwnStrings(), text);
}

void TextScreenTest::Open(std::function<EFI_STATUS()> call) {
  // Set before the start, so that the result of a call that returns at once is not overwritten.
  status_ = kStillRunning;
  firmware_.Start([this, call = std::move(call)] { status_ = call(); });
}

std::u16string TextScreenTest::TextAt(size_t column, size_t row, size_t width) {
  std::u16string text;
  for (size_t i = 0; i < width; ++i) {
    // Cells that hold 0 add nothing, so the text can be shorter than width.
    if (const char16_t character = console().At(column + i, row).character) text += character;
  }
  return text;
}

uint8_t TextScreenTest::AttributeOf(std::u16string_view text) {
  const auto place = console().Find(text);
  EXPECT_TRUE(place) << console().Dump();
  return place ? console().At(place->column, place->row).attribute : 0;
}

CellRect TextScreenTest::Frame() {
  const auto corner = console().Find(u"┌");
  if (!corner) return {};
  // Grows down the left edge to └, then along the bottom to ┘, so the box must be closed. With ┌
  // in row 5 and └ in row 8 the height is 4.
  CellRect frame{corner->column, corner->row, 1, 1};
  while (console().At(frame.left, frame.bottom() - 1).character != u'└') ++frame.height;
  while (console().At(frame.right() - 1, frame.bottom() - 1).character != u'┘') ++frame.width;
  return frame;
}

}  // namespace textui
