#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "base/bytes.h"
#include "base/result.h"
#include "engine/model/engine_variable.h"

// While setup runs, answers live in the working cache. They reach storage only through
// WriteEngineVariable.
namespace engine {

// One variable's bytes; empty when it is not loaded.
using CacheEntry = Bytes;

// One entry for each engine variable. Entries come into being when they are first written, so a
// cache needs no resizing when form sets add variables, and references to entries stay valid.
class VariableCache {
 public:
  CacheEntry& operator[](EngineVariable variable);
  // Empty for a variable that has no entry.
  ByteSpan Get(EngineVariable variable) const;
  // Drops the entries of variables that no longer exist.
  void Truncate(size_t count);

 private:
  std::deque<CacheEntry> entries_;
};

// The current answers. Null between ReleaseSetupResources and the next LoadVariableCache.
VariableCache* WorkingCache();
// Both are empty until InitDefaultCaches has run.
VariableCache& StandardDefaults();
VariableCache& ManufacturingDefaults();

// Fits the three caches to a variable table that now has `count` records.
void ResizeVariableCaches(size_t count);

// Builds the working cache anew, which discards every unsaved answer. Variables that storage does
// not have are taken from `defaults`. Disabled boot options, driver options and legacy devices
// become their list's disabled marker.
EFI_STATUS LoadVariableCache(const VariableCache* defaults = nullptr);

// A copy of all stored values. They come from a master copy, which is read from storage again
// unless the graphical setup has started and the variable table is unchanged.
VariableCache BuildVariableCache();
// Makes the next BuildVariableCache read storage.
void FreeVariableCacheMaster();
// Values that the caller has just read from storage, one for each variable that has one, which the
// next master copy takes instead of asking storage again. Until then nothing may write storage
// except through WriteEngineVariable, which forgets them, as FreeVariableCacheMaster does.
void OfferStoredValues(const VariableCache& values);
void FreeWorkingCache();

// The bytes at `offset` of a variable, which is loaded from storage when the cache lacks it. What
// lies past its end reads as zero.
EFI_STATUS ReadCacheBytes(VariableCache& cache, EngineVariable variable, size_t offset,
                          MutableByteSpan value);
// The entry grows, with zeros, to hold the bytes.
EFI_STATUS WriteCacheBytes(VariableCache& cache, EngineVariable variable, size_t offset,
                           ByteSpan value);

// A copy of the working entry, cut to `size` unless that is 0. Nothing when it is not loaded.
std::optional<Bytes> GetCachedVariableCopy(EngineVariable variable, size_t size = 0);
// The working entry, or else the stored value.
std::optional<Bytes> ReadEngineVariableCached(EngineVariable variable);

// Replaces the entry by the stored value; it stays as it is when that cannot be read.
void RefreshCacheEntry(CacheEntry& entry, EngineVariable variable);
// The same for the working cache, which is built first when there is none.
void RefreshCachedVariable(EngineVariable variable);

// Whether the working entry holds what storage gave it when the cache was loaded or the entry was
// last refreshed. False when that is not known.
bool IsUnchangedSinceRead(EngineVariable variable);

}  // namespace engine
