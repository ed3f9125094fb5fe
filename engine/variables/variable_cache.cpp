#include "engine/variables/variable_cache.h"

#include <algorithm>
#include <vector>

#include "base/byte_reader.h"
#include "base/resident.h"
#include "engine/links.h"
#include "engine/model/form_set_database.h"
#include "engine/state.h"
#include "engine/variables/engine_variables.h"
#include "engine/variables/entry_copy.h"
#include "engine/variables/legacy_order.h"

namespace engine {
namespace {

// A 16-bit offset and a 16-bit width reach no further.
constexpr size_t kMaxAnswerEnd = 0x20000;

struct Caches {
  std::optional<VariableCache> working;
  VariableCache standard;
  VariableCache manufacturing;
  // The values as storage gave them, one for each variable; empty when there is no master copy.
  std::vector<CacheEntry> master;
  // What each working entry held when it was last read whole from storage; empty when unknown.
  VariableCache as_read;
  // Values read from storage for the defaults, which the next master copy takes in place of
  // reading them again; forgotten with the master copy.
  std::optional<VariableCache> offered;
  size_t offered_count = 0;
};

Caches& TheCaches() { return Resident<Caches>(); }

// Cache-only values come from the working cache, which is gone by the time the master is read.
bool TakesOfferedValue(EngineVariable variable) {
  const VariableRecord* record = GetVariableRecord(variable);
  return variable != EngineVariable::Scratch && record != nullptr && !record->flags.cache_only;
}

std::vector<CacheEntry> ReadAllVariables() {
  std::optional<VariableCache> offered = std::exchange(TheCaches().offered, std::nullopt);
  if (TheCaches().offered_count != VariableCount()) offered.reset();
  std::vector<CacheEntry> values;
  for (size_t i = 0; i < VariableCount(); ++i) {
    const EngineVariable variable = VariableAt(i);
    if (offered && TakesOfferedValue(variable)) {
      values.push_back(Copy(offered->Get(variable)));
    } else {
      values.push_back(ReadEngineVariable(variable).value_or(Bytes()));
    }
  }
  return values;
}

// The loader rewrites this count behind the master copy's back.
void RefreshDynamicPageCount(std::vector<CacheEntry>& master) {
  constexpr size_t kIndex = IndexOf(EngineVariable::DynamicPageCount);
  if (master.size() <= kIndex || master[kIndex].empty()) return;
  const Bytes stored = ReadEngineVariable(EngineVariable::DynamicPageCount).value_or(Bytes());
  std::copy_n(stored.begin(), std::min({sizeof(uint16_t), stored.size(), master[kIndex].size()}),
              master[kIndex].begin());
}

void MarkDisabledOptions(CacheEntry& entry, const OptionListsLink& lists, OptionListKind kind) {
  std::vector<uint16_t> order = ReadArray<uint16_t>(entry);
  for (const ListedOption& option : lists.Options(kind)) {
    if (option.active || option.hidden) continue;
    std::replace(order.begin(), order.end(), option.number, lists.DisabledMarker(kind));
  }
  const ByteSpan marked = ElementBytes(order);
  std::copy(marked.begin(), marked.end(), entry.begin());
}

void MarkDisabledEntries(VariableCache& cache) {
  const OptionListsLink* lists = Links().option_lists.get();
  if (lists == nullptr) return;
  MarkDisabledOptions(cache[EngineVariable::BootOrder], *lists, OptionListKind::Boot);
  MarkDisabledOptions(cache[EngineVariable::DriverOrder], *lists, OptionListKind::Driver);
  MarkDisabledLegacyDevices(cache[EngineVariable::LegacyDevOrder],
                            lists->DisabledMarker(OptionListKind::Boot));
}

// The entry for an access of `width` bytes, loaded if storage has it.
Result<CacheEntry*> EntryFor(VariableCache& cache, EngineVariable variable, size_t width) {
  if (IndexOf(variable) >= VariableCount() || width == 0) return Error(EFI_INVALID_PARAMETER);
  CacheEntry& entry = cache[variable];
  if (!entry.empty()) return &entry;
  RefreshCacheEntry(entry, variable);
  if (&cache == WorkingCache() && !entry.empty()) FollowStoredValue(variable, entry);
  return &entry;
}

}  // namespace

CacheEntry& VariableCache::operator[](EngineVariable variable) {
  if (IndexOf(variable) >= entries_.size()) entries_.resize(IndexOf(variable) + 1);
  return entries_[IndexOf(variable)];
}

ByteSpan VariableCache::Get(EngineVariable variable) const {
  return IndexOf(variable) < entries_.size() ? entries_[IndexOf(variable)] : ByteSpan();
}

void VariableCache::Truncate(size_t count) { entries_.resize(std::min(count, entries_.size())); }

VariableCache* WorkingCache() { return TheCaches().working ? &*TheCaches().working : nullptr; }
VariableCache& StandardDefaults() { return TheCaches().standard; }
VariableCache& ManufacturingDefaults() { return TheCaches().manufacturing; }

void ResizeVariableCaches(size_t count) {
  if (VariableCache* working = WorkingCache()) working->Truncate(count);
  TheCaches().as_read.Truncate(count);
  StandardDefaults().Truncate(count);
  ManufacturingDefaults().Truncate(count);
}

VariableCache BuildVariableCache() {
  std::vector<CacheEntry>& master = TheCaches().master;
  if (master.size() != VariableCount() || State().post_state <= PostState::Setup) {
    master = ReadAllVariables();
  } else {
    RefreshDynamicPageCount(master);
  }
  TheCaches().offered.reset();
  VariableCache cache;
  for (size_t i = 0; i < master.size(); ++i) cache[VariableAt(i)] = master[i];
  return cache;
}

void FreeVariableCacheMaster() {
  TheCaches().master.clear();
  TheCaches().offered.reset();
}

void OfferStoredValues(const VariableCache& values) {
  TheCaches().offered = values;
  TheCaches().offered_count = VariableCount();
}
void FreeWorkingCache() {
  TheCaches().working.reset();
  TheCaches().as_read = {};
}

EFI_STATUS LoadVariableCache(const VariableCache* defaults) {
  if (VariableCount() == 0) return EFI_NOT_READY;
  if (WorkingCache() != nullptr) {
    TheCaches().master.clear();  // Values just offered are still those of storage.
    FreeWorkingCache();
  }
  VariableCache cache = BuildVariableCache();
  TheCaches().as_read = cache;
  for (size_t i = 0; defaults != nullptr && i < VariableCount(); ++i) {
    CacheEntry& entry = cache[VariableAt(i)];
    if (entry.empty()) entry = Copy(defaults->Get(VariableAt(i)));
  }
  MarkDisabledEntries(cache);
  TheCaches().working = std::move(cache);
  return EFI_SUCCESS;
}

EFI_STATUS ReadCacheBytes(VariableCache& cache, EngineVariable variable, size_t offset,
                          MutableByteSpan value) {
  const ByteSpan entry = *TRY(EntryFor(cache, variable, value.size()));
  // Questions without storage start out as zero.
  if (entry.empty() && variable != EngineVariable::Scratch) return EFI_INVALID_PARAMETER;
  const ByteSpan held = entry.subspan(std::min(offset, entry.size()));
  const auto end = std::copy_n(held.begin(), std::min(held.size(), value.size()), value.begin());
  std::fill(end, value.end(), 0);
  return EFI_SUCCESS;
}

EFI_STATUS WriteCacheBytes(VariableCache& cache, EngineVariable variable, size_t offset,
                           ByteSpan value) {
  if (offset > kMaxAnswerEnd || value.size() > kMaxAnswerEnd - offset) return EFI_INVALID_PARAMETER;
  CacheEntry& entry = *TRY(EntryFor(cache, variable, value.size()));
  entry.resize(std::max(entry.size(), offset + value.size()));
  std::copy(value.begin(), value.end(), MutableByteSpan(entry).subspan(offset).begin());
  return EFI_SUCCESS;
}

std::optional<Bytes> GetCachedVariableCopy(EngineVariable variable, size_t size) {
  const VariableCache* cache = WorkingCache();
  const ByteSpan entry = cache != nullptr ? cache->Get(variable) : ByteSpan();
  if (entry.empty()) return std::nullopt;
  return Copy(size == 0 ? entry : entry.first(std::min(size, entry.size())));
}

std::optional<Bytes> ReadEngineVariableCached(EngineVariable variable) {
  if (auto cached = GetCachedVariableCopy(variable)) return cached;
  return ReadEngineVariable(variable);
}

void RefreshCacheEntry(CacheEntry& entry, EngineVariable variable) {
  if (auto stored = ReadEngineVariable(variable)) entry = *std::move(stored);
}

void RefreshCachedVariable(EngineVariable variable) {
  if (IndexOf(variable) >= VariableCount()) return;
  if (WorkingCache() == nullptr && IsError(LoadVariableCache())) return;
  std::optional<Bytes> stored = ReadEngineVariable(variable);
  TheCaches().as_read[variable] = stored.value_or(Bytes());
  if (!stored) return;
  FollowStoredValue(variable, *stored);
  (*WorkingCache())[variable] = *std::move(stored);
}

bool IsUnchangedSinceRead(EngineVariable variable) {
  const VariableCache* working = WorkingCache();
  const ByteSpan read = TheCaches().as_read.Get(variable);
  return working != nullptr && !read.empty() && std::ranges::equal(read, working->Get(variable));
}

}  // namespace engine
