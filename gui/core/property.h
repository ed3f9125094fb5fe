#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "base/guid.h"
#include "gui/core/property_id.h"

namespace gui {

// One setting of a widget: `{PropertyId::Width, 200}`, `{PropertyId::Font, kFontFile}`,
// `{PropertyId::FanTable, &table}`. A value read as another type than its own is zero or null.
class PropertyRecord {
 public:
  // Numbers, colours, flags and image ids.
  template <std::integral T>
  constexpr PropertyRecord(PropertyId id, T value) : id_(id), value_(static_cast<int64_t>(value)) {}
  template <typename T>
  requires std::is_enum_v<T>
  constexpr PropertyRecord(PropertyId id, T value) : id_(id), value_(static_cast<int64_t>(value)) {}
  constexpr PropertyRecord(PropertyId id, float value) : id_(id), value_(value) {}
  constexpr PropertyRecord(PropertyId id, const Guid& value) : id_(id), value_(value) {}
  // The record is not copied: it must live for as long as the property may be applied.
  template <typename T>
  constexpr PropertyRecord(PropertyId id, const T* record)
      : id_(id), value_(Pointer{record, &kTypeTag<T>}) {}

  constexpr PropertyId Id() const { return id_; }

  constexpr int AsInt() const { return static_cast<int>(Get<int64_t>()); }
  constexpr uint32_t AsColour() const { return static_cast<uint32_t>(Get<int64_t>()); }
  constexpr uint16_t AsImageId() const { return static_cast<uint16_t>(Get<int64_t>()); }
  constexpr uint8_t AsByte() const { return static_cast<uint8_t>(Get<int64_t>()); }
  constexpr bool AsFlag() const { return Get<int64_t>() != 0; }
  constexpr Guid AsGuid() const { return Get<Guid>(); }

  // Whole numbers convert.
  constexpr float AsFloat() const {
    return std::holds_alternative<float>(value_) ? Get<float>() : static_cast<float>(AsInt());
  }

  template <typename Enum>
  constexpr Enum AsEnum() const {
    return static_cast<Enum>(Get<int64_t>());
  }

  template <typename T>
  const T* AsRecord() const {
    const auto pointer = Get<Pointer>();
    return pointer.type == &kTypeTag<T> ? static_cast<const T*>(pointer.address) : nullptr;
  }

 private:
  // Its address stands for the type.
  template <typename T>
  static constexpr char kTypeTag = 0;

  struct Pointer {
    const void* address;
    const char* type;
  };

  template <typename T>
  constexpr T Get() const {
    const T* value = std::get_if<T>(&value_);
    return value != nullptr ? *value : T{};
  }

  PropertyId id_;
  std::variant<int64_t, float, Guid, Pointer> value_;
};

// Records are applied in order, so a later one overrides an earlier one with the same id.
using PropertyList = std::vector<PropertyRecord>;
using Properties = std::span<const PropertyRecord>;

// The record in force for the id, or null.
constexpr const PropertyRecord* FindProperty(Properties properties, PropertyId id) {
  const PropertyRecord* found = nullptr;
  for (const PropertyRecord& record : properties) {
    if (record.Id() == id) found = &record;
  }
  return found;
}

// Takes the value of the record in force for the id, if there is one.
template <typename T>
constexpr void ReadProperty(Properties properties, PropertyId id, T& value) {
  const PropertyRecord* record = FindProperty(properties, id);
  if (record == nullptr) return;
  if constexpr (std::is_same_v<T, bool>) {
    value = record->AsFlag();
  } else if constexpr (std::is_same_v<T, float>) {
    value = record->AsFloat();
  } else if constexpr (std::is_assignable_v<T&, Guid>) {
    value = record->AsGuid();
  } else {
    value = static_cast<T>(record->AsInt());
  }
}

// The same, for a value that is needed only once.
template <typename T>
constexpr T PropertyOr(Properties properties, PropertyId id, T otherwise) {
  ReadProperty(properties, id, otherwise);
  return otherwise;
}

}  // namespace gui
