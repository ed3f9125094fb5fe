#include "gui/files/built_in_font.h"

#include "generated/built_in_font.h"

namespace gui {

ByteSpan BuiltInFontData() {
  return {reinterpret_cast<const uint8_t*>(kBuiltInFontBytes), sizeof(kBuiltInFontBytes) - 1};
}

}  // namespace gui
