#include "gui/input/focus_chain.h"

#include <algorithm>
#include <utility>

#include "base/resident.h"
#include "gui/core/application.h"
#include "gui/scene/layer.h"
#include "gui/scene/screen_manager.h"

namespace gui {
namespace {

constexpr int kAbsent = -1;

}  // namespace

CFocusChain::CFocusChain() = default;

CFocusChain::~CFocusChain() = default;

void CFocusChain::OnKeyAction(EngineAction action) {
  CLayer* focused = GetCurrent();
  if (focused == nullptr) {
    if (CLayer* page = GetScreenManager().GetShownPage()) page->OnAction(action);
    return;
  }
  CLayer* target = focused->GetKeyRedirect() ? Scan(IndexOf(focused) + 1, 1, false) : focused;
  if (target != nullptr && target->OnAction(action)) return;
  focused->OfferActionToAncestors(action);
}

void CFocusChain::Add(CLayer& layer, bool enabled) {
  if (const int index = IndexOf(&layer); index != kAbsent) {
    entries_[index].enabled = enabled;
    return;
  }
  if (entries_.size() == entries_.capacity()) {
    std::erase_if(entries_, [](const Entry& entry) { return !entry.layer; });
  }
  entries_.push_back({&layer, enabled});
}

void CFocusChain::InsertAfter(const CLayer* anchor, std::span<CLayer* const> layers) {
  if (IndexOf(anchor) == kAbsent) return;
  for (CLayer* layer : layers) {
    if (layer == nullptr || layer == anchor || layer->IsRemoved()) continue;
    // A second entry for a layer would trap the keys between the two.
    std::erase_if(entries_, [&](const Entry& entry) { return entry.layer == layer; });
    entries_.insert(entries_.begin() + IndexOf(anchor) + 1, {layer, true});
    anchor = layer;
  }
}

void CFocusChain::RemoveRunAfter(const CLayer* anchor, std::span<CLayer* const> layers) {
  if (layers.empty() || IndexOf(anchor) == kAbsent || IndexOf(layers.back()) == kAbsent) return;
  std::erase_if(entries_, [&](const Entry& entry) {
    return std::count(layers.begin(), layers.end(), entry.layer.get()) != 0;
  });
  if (IndexOf(GetCurrent()) == kAbsent) DropCurrent();
}

void CFocusChain::ReorderRun(std::span<CLayer* const> layers) {
  std::vector<int> places;
  std::vector<Entry> run;
  for (const CLayer* layer : layers) {
    const int index = IndexOf(layer);
    if (index == kAbsent || std::count(places.begin(), places.end(), index) != 0) continue;
    places.push_back(index);
    run.push_back(entries_[index]);
  }
  std::sort(places.begin(), places.end());
  for (size_t i = 0; i < run.size(); ++i) entries_[places[i]] = run[i];
}

void CFocusChain::Clear() {
  if (!GetGuiApplication().GetExitFlag()) DropCurrent();
  current_.reset();
  entries_.clear();
}

void CFocusChain::SetCurrent(CLayer* layer) {
  const int index = IndexOf(layer);
  if (index == kAbsent || !entries_[index].enabled) return;
  DropCurrent();
  // Losing the focus can commit a value, and that can rebuild the page or focus something else.
  if (IndexOf(layer) == kAbsent) return;
  DropCurrent();
  current_ = layer;
  if (current_) layer->FocusIn();
}

void CFocusChain::FocusFirst() { SetCurrent(Query(FocusQuery::FirstEnabled)); }

void CFocusChain::EnsureFocus() {
  const int index = IndexOf(GetCurrent());
  if (index == kAbsent || !entries_[index].enabled) FocusFirst();
}

void CFocusChain::Unfocus(const CLayer& layer) {
  if (current_ == &layer) DropCurrent();
}

CLayer* CFocusChain::Query(FocusQuery query) const {
  const int last = static_cast<int>(entries_.size()) - 1;
  const int current = IndexOf(GetCurrent());
  switch (query) {
    case FocusQuery::EarlierEnabled:
      return current != kAbsent ? Scan(current - 1, -1, true) : nullptr;
    case FocusQuery::LaterEnabled:
      return current != kAbsent ? Scan(current + 1, 1, true) : nullptr;
    case FocusQuery::First:
      return Scan(0, 1, false);
    case FocusQuery::Last:
      return Scan(last, -1, false);
    case FocusQuery::LastEnabled:
      return Scan(last, -1, true);
    case FocusQuery::FirstEnabled:
      return Scan(0, 1, true);
    case FocusQuery::Current:
      return GetCurrent();
  }
  return nullptr;
}

CLayer* CFocusChain::GetCurrent() const { return current_.get(); }

CLayer* CFocusChain::GetFocusAnchor() const { return anchor_.get(); }

void CFocusChain::SetFocusAnchor(CLayer* layer) { anchor_ = layer; }

int CFocusChain::IndexOf(const CLayer* layer) const {
  if (layer == nullptr) return kAbsent;
  const auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& entry) { return entry.layer == layer; });
  return found != entries_.end() ? static_cast<int>(found - entries_.begin()) : kAbsent;
}

CLayer* CFocusChain::Scan(int start, int step, bool enabled_only) const {
  for (int i = start; i >= 0 && std::cmp_less(i, entries_.size()); i += step) {
    const Entry& entry = entries_[i];
    if (entry.layer && (entry.enabled || !enabled_only)) return entry.layer.get();
  }
  return nullptr;
}

// The focus is given up first, so that a handler which moves it again cannot cause a second
// FocusOut.
void CFocusChain::DropCurrent() {
  if (CLayer* focused = std::exchange(current_, {}).get()) focused->FocusOut();
}

CFocusChain& GetFocusChain() { return Resident<CFocusChain>(); }

}  // namespace gui
