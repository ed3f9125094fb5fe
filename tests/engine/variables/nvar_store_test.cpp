/*
 * Looks up one variable in handmade NVRAM images and checks which value is found. The helpers each
 * build one record, and the tests join these into chains, deleted entries and damaged images. The
 * first test compares results, and the second only needs every lookup to stay inside its image.
 */
#include "engine/variables/nvar_store.h"

#include <gtest/gtest.h>

#include "tests/engine/variables/nvar_image.h"

namespace engine {
namespace {

namespace nvar = tests::nvar;

constexpr Guid kVendor{"11111111-2222-3333-4444-555555555555"};
constexpr Guid kOtherVendor{"11111111-2222-3333-4444-666666666666"};

std::optional<Bytes> Read(const Bytes& image) {
  const auto value = NvarStore(image).GetNvarVariable(u"V", kVendor);
  return value ? std::optional(Copy(*value)) : std::nullopt;
}

Bytes Value(uint8_t value, uint32_t next = nvar::kLast) {
  return nvar::Named(u"V", kVendor, Bytes{value}, next);
}

// Has neither name nor GUID, so a lookup reaches it only through the link of an earlier record.
Bytes Update(uint8_t value, uint32_t next = nvar::kLast) {
  return nvar::Record(nvar::kInUse | nvar::kDataOnly, Bytes{value}, next);
}

// Names its vendor by an index into a GUID table, followed by an ASCII name and the value 8.
Bytes Indexed(uint8_t index) {
  return nvar::Record(nvar::kInUse | nvar::kAscii, Bytes{index, 'V', 0, 8});
}

// Links count from their own record: the first skips the whole named record, the second the 11
// bytes of an update, a 10-byte header and one value byte. The newest value is the last, 3.
Bytes Chain() { return nvar::Join({Value(1, Value(1).size()), Update(2, 11), Update(3)}); }

TEST(NvarStoreTest, FindsTheNewestValidValue) {
  const Bytes guid_table = nvar::Join({Copy(BytesOf(kVendor)), Copy(BytesOf(kOtherVendor))});
  const Bytes erased(16, 0xFF);
  Bytes deleted = Value(1);
  // Byte 9 holds the flags. The record keeps its size, so the search can step over it to the next
  // one.
  deleted[9] &= ~nvar::kInUse;

  // A record that is deleted, has a wrong checksum or names an impossible GUID is passed over. A
  // link into erased flash ends the chain at the last good value, one that leads to itself must
  // not loop forever, and erased flash ends the search.
  const struct {
    const char* name;
    Bytes image;
    std::optional<Bytes> value;
  } cases[] = {
      {"chain", Chain(), Bytes{3}},
      {"chain into erased flash", nvar::Join({Value(1, Value(1).size()), erased}), Bytes{1}},
      {"indexed GUID", nvar::Join({Indexed(0), Indexed(1), erased, guid_table}), Bytes{8}},
      {"other vendor", nvar::Named(u"V", kOtherVendor, Bytes{1}), std::nullopt},
      {"deleted", nvar::Join({deleted, Value(2)}), Bytes{2}},
      {"checksum", nvar::Summed(u"V", kVendor, Bytes{4, 5}, 0), Bytes{4, 5}},
      {"bad checksum", nvar::Join({nvar::Summed(u"V", kVendor, Bytes{4}, 1), Value(6)}), Bytes{6}},
      {"GUID index outside the image", nvar::Join({Indexed(200), Value(7)}), Bytes{7}},
      {"link into itself", Value(1, 0), std::nullopt},
      {"behind erased flash", nvar::Join({erased, Value(1)}), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.image), c.value) << c.name;
}

// The sanitizers are the judge here.
TEST(NvarStoreTest, NoDamageLeadsOutOfTheImage) {
  const Bytes good = nvar::Join({nvar::Summed(u"W", kVendor, Bytes{4}, 0), Indexed(0), Chain()});
  for (size_t i = 0; i < good.size(); ++i) {
    // Copied to a buffer of exactly `i` bytes, so a read beyond the cut leaves the allocation and
    // is caught.
    EXPECT_LE(Read(Copy(ByteSpan(good).first(i))).value_or(Bytes()).size(), i);
    for (const uint8_t damage : {0x00, 0x01, 0x0B, 0x9E, 0xFF}) {
      Bytes image = good;
      image[i] = damage;
      // A value is smaller than the image, as its record's header takes up room as well.
      EXPECT_LT(Read(image).value_or(Bytes()).size(), image.size());
    }
  }
}

}  // namespace
}  // namespace engine
