#include "textui/screen/screen.h"

#include <algorithm>
#include <new>
#include <optional>

#include "base/resident.h"
#include "base/services.h"
#include "textui/screen/row_writer.h"
#include "uefi/graphics_output.h"
#include "uefi/simple_text_output.h"

namespace textui {
namespace {

void Blank(ScreenBuffer& buffer) {
  buffer.attributes.fill(kDefaultAttribute);
  buffer.characters.fill(u' ');
}

struct Buffers {
  Buffers() { Blank(active); }

  ScreenBuffer active;
  ScreenBuffer flushed{};  // No cell is ever drawn as zero, so zeros stand for "unknown".
};

struct LineRange {
  size_t first;
  size_t last;
};

struct ScreenState {
  std::unique_ptr<Buffers> buffers;
  size_t columns = kMaxScreenColumns;
  size_t rows = kMaxScreenRows;
  std::optional<LineRange> dirty;
  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics = nullptr;
};

ScreenState& State() { return Resident<ScreenState>(); }

Buffers& TheBuffers() {
  auto& buffers = State().buffers;
  if (!buffers) buffers = std::make_unique<Buffers>();
  return *buffers;
}

size_t FindTextMode(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& console) {
  const auto modes = static_cast<size_t>(console.Mode->MaxMode);
  for (size_t mode = 0; mode < modes; ++mode) {
    size_t columns = 0;
    size_t rows = 0;
    if (console.QueryMode(&console, mode, &columns, &rows) == EFI_SUCCESS &&
        columns == ScreenColumns() && rows == ScreenRows()) {
      return mode;
    }
  }
  return modes;
}

}  // namespace

EFI_STATUS AllocateScreenBuffers() {
  State().buffers.reset(new (std::nothrow) Buffers);
  return State().buffers ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

ScreenBuffer& ActiveScreen() { return TheBuffers().active; }
const ScreenBuffer& FlushedScreen() { return TheBuffers().flushed; }

size_t ScreenColumns() { return State().columns; }
size_t ScreenRows() { return State().rows; }

void SetScreenSize(size_t columns, size_t rows) {
  State().columns = std::clamp<size_t>(columns, 1, kMaxScreenColumns);
  State().rows = std::clamp<size_t>(rows, 1, kMaxScreenRows);
}

EFI_STATUS SetTextModeToScreenSize() {
  auto* console = System().ConOut;
  if (!console) return EFI_SUCCESS;

  console->Reset(console, false);
  ForgetFlushedScreen();
  if (console->SetMode(console, FindTextMode(*console)) == EFI_SUCCESS) return EFI_SUCCESS;
  SetScreenSize(kFallbackScreenColumns, kFallbackScreenRows);
  return console->SetMode(console, 0);
}

void MarkLinesDirty(size_t first, size_t last) {
  if (first > last) std::swap(first, last);
  auto& dirty = State().dirty;
  if (dirty) {
    first = std::min(first, dirty->first);
    last = std::max(last, dirty->last);
  }
  dirty = {first, last};
}

void MarkAllLinesDirty() { MarkLinesDirty(0, ScreenRows() - 1); }

void FlushDirtyLines() {
  auto& state = State();
  auto* console = System().ConOut;
  if (!state.dirty || !console || state.dirty->first >= state.rows) return;

  const size_t first = state.dirty->first;
  const size_t last = std::min(state.dirty->last, state.rows - 1);
  state.dirty.reset();

  auto& buffers = TheBuffers();
  RowWriter writer(*console, buffers.active, buffers.flushed, state.columns, state.rows);
  for (size_t row = first; row <= last; ++row) writer.Flush(row);
}

void ForgetFlushedScreen() {
  auto& flushed = TheBuffers().flushed;
  flushed.attributes.fill(0);
  flushed.characters.fill(0);
}

void ResetScreenBuffer() { Blank(ActiveScreen()); }

void ClearScreen() {
  ResetScreenBuffer();
  if (auto* console = System().ConOut) {
    console->EnableCursor(console, false);
    console->SetAttribute(console, kDefaultAttribute);
    console->ClearScreen(console);
    Blank(TheBuffers().flushed);
  }
  MarkAllLinesDirty();
}

SavedScreen SaveScreen() { return SavedScreen(new (std::nothrow) ScreenBuffer(ActiveScreen())); }

void RestoreScreen(SavedScreen saved) {
  if (!saved) return;
  ActiveScreen() = *saved;
  ForgetFlushedScreen();
  MarkAllLinesDirty();
  FlushDirtyLines();
}

void AdoptScreen(const ScreenBuffer& shown) {
  TheBuffers().active = shown;
  TheBuffers().flushed = shown;
}

EFI_GRAPHICS_OUTPUT_PROTOCOL* GraphicsOutput() { return State().graphics; }
void SetGraphicsOutput(EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics) { State().graphics = graphics; }

void ClearGraphicsScreen() {
  auto* graphics = GraphicsOutput();
  if (!graphics) return;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL black{};
  const auto& mode = *graphics->Mode->Info;
  graphics->Blt(graphics, &black, EfiBltVideoFill, 0, 0, 0, 0, mode.HorizontalResolution,
                mode.VerticalResolution, 0);
}

}  // namespace textui
