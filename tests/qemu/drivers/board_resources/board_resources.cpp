// Logs what the board's forms, variables, glyphs and pictures look like from outside, then changes
// the language and one routed setting.

#include "generated/forms/mainboard.h"
#include "generated/image_ids.h"
#include "platform/firmware/variables.h"
#include "platform/runtime/image_entry.h"
#include "platform/text/strings.h"
#include "protocols/image_resource.h"
#include "tests/support/post_task.h"
#include "uefi/hii_config_routing.h"
#include "uefi/hii_font.h"

namespace {

using forms::mainboard::Tweaker;
using platform::WideSPrint;

std::string ReadGlobal(const char16_t* name) {
  return platform::AsciiField(
      platform::ReadVariableAlloc({name, kGlobalVariableGuid}).value_or({}).bytes());
}

void ReportLanguages() {
  tests::Say(u"language %a of %a", ReadGlobal(u"PlatformLang"), ReadGlobal(u"PlatformLangCodes"));
  platform::WriteVariableAs({u"PlatformLang", kGlobalVariableGuid},
                            platform::kStoredRuntimeVariable, "ko-KR");
}

std::u16string Hex(ByteSpan bytes) {
  std::u16string text;
  for (const uint8_t byte : bytes) text += WideSPrint(u"%02x", byte);
  return platform::ToLower(text);
}

void ReportBaseClock() {
  std::u16string request = u"GUID=" + Hex(BytesOf(Tweaker::kGuid)) + u"&NAME=";
  for (const char16_t c : std::u16string_view(Tweaker::kName)) {
    request += platform::ToLower(WideSPrint(u"%04x", c));
  }
  request += u"&PATH=01041400" + Hex(BytesOf(forms::mainboard::kFormSetGuid)) + u"7fff0400";
  request += WideSPrint(u"&OFFSET=%04x&WIDTH=0001", offsetof(Tweaker, base_clock));

  const auto* routing = Locate<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  const char16_t* progress = nullptr;
  char16_t* results = nullptr;
  const EFI_STATUS status = routing->ExtractConfig(routing, request.c_str(), &progress, &results);
  const PoolPtr<char16_t> owner(results);
  const std::u16string_view answer = IsError(status) ? u"VALUE=" : results;
  tests::Say(u"extract %r %s", status, answer.substr(answer.find(u"VALUE="), 8));
  request += u"&VALUE=67";
  tests::Say(u"route %r", routing->RouteConfig(routing, request.c_str(), &progress));
}

void ReportGlyph(char16_t character) {
  const auto* font = Locate<EFI_HII_FONT_PROTOCOL>();
  EFI_IMAGE_OUTPUT* glyph = nullptr;
  const EFI_STATUS status = font->GetGlyph(font, character, nullptr, &glyph, nullptr);
  tests::Say(u"glyph %04X width %d", character, status == EFI_SUCCESS ? glyph->Width : 0);
}

void ReportImages() {
  const auto* images = Locate<IMAGE_RESOURCE_PROTOCOL>();
  const auto report = [images](uint16_t id) {
    const void* data = "";
    size_t size = 0;
    const EFI_STATUS status = images->GetImage(&kGuiImagePackage, id, &data, &size);
    const std::string_view file(static_cast<const char*>(data), size);
    tests::Say(u"image %d %r%a", id, status, file.starts_with("\x89PNG") ? " PNG" : "");
  };
  images->LoadPackage(&kGuiImagePackage);
  report(Raw(ImageId::Cursor));
  report(1);
  images->UnloadPackage(&kGuiImagePackage);
  report(Raw(ImageId::Cursor));
}

void Report() {
  ReportLanguages();
  ReportBaseClock();
  ReportGlyph(u'Ж');
  ReportGlyph(u'한');
  ReportImages();
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) { return tests::RunDuringPost<Report>(); }
