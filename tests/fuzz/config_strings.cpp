// Configuration strings that other drivers hand to the browser: headers, OFFSET/WIDTH/VALUE blocks
// and hex text. The bytes are read as UTF-16 text.

#include "engine/storage/config_strings.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string config(size / sizeof(char16_t), u'\0');
  memcpy(config.data(), data, config.size() * sizeof(char16_t));
  (void)engine::ParseConfigBlocks(config);
  (void)engine::FindConfigElement(config, u"NAME");
  (void)engine::FindConfigElement(config, u"PATH");
  (void)engine::StripConfigValues(config);
  (void)engine::HexTextToBuffer(config);
  (void)engine::HexTextToBytes(config);
  (void)engine::HexTextToWideString(config);
  uint8_t store[64] = {};
  (void)engine::SetVarstoreFromConfig(MutableByteSpan(store, sizeof(store)), config);
  return 0;
}
