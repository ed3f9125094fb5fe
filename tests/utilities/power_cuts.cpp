/*
 * Repeats a save with the power cut one medium change later each time, until a save finishes
 * without meeting the cut. After each save the machine is opened again, and each stick must hold
 * the old file or the whole new one; then a second save has to leave just the new file.
 */
#include "tests/utilities/power_cuts.h"

namespace tests {
namespace {

// Must match the suffixes that the saving code gives its temporary files, or the checks for
// leftovers find nothing.
constexpr char16_t kDraftSuffix[] = u".~new";
constexpr char16_t kBackupSuffix[] = u".~old";

std::string Describe(const std::optional<Bytes>& file) {
  return file ? std::to_string(file->size()) + " bytes" : "no file";
}

// Once the volumes were opened after the power came back.
void ExpectOldOrNew(host::FileSystem& stick, const StickSave& save,
                    const std::optional<Bytes>& old) {
  const std::optional<Bytes> now = stick.Read(save.file);
  // Two empty optionals are equal, so a file that did not exist and still does not counts as kept.
  const bool kept_old = now == old;
  const bool got_new = now && save.whole(*now);
  EXPECT_TRUE(kept_old || got_new) << "the file is torn or gone: " << Describe(now) << ", and "
                                   << Describe(old) << " before the save";
  EXPECT_FALSE(stick.Read(save.file + kDraftSuffix)) << "a draft was left";
  EXPECT_FALSE(stick.Read(save.file + kBackupSuffix)) << "a backup was left";
}

void ExpectOnlyTheNewFile(host::FileSystem& stick, const StickSave& save) {
  const std::optional<Bytes> now = stick.Read(save.file);
  EXPECT_TRUE(now && save.whole(*now)) << Describe(now);
  EXPECT_FALSE(stick.Read(save.file + kDraftSuffix)) << "a draft stayed behind";
  EXPECT_FALSE(stick.Read(save.file + kBackupSuffix)) << "a backup stayed behind";
}

}  // namespace

void SweepPowerCuts(host::Firmware& firmware, const std::vector<host::FileSystem*>& sticks,
                    const StickSave& save, const std::optional<Bytes>& old) {
  ASSERT_TRUE(save.open());
  size_t cuts = 0;
  for (size_t nth = 1;; ++nth) {
    SCOPED_TRACE(testing::Message() << "power cut after change " << nth);
    for (host::FileSystem* stick : sticks)
      old ? stick->Write(save.file, *old) : stick->Remove(save.file);
    firmware.CutPowerAfterMediumChange(nth);
    save.save();
    // False once the save makes fewer than nth changes: with 7 changes, rounds 1 to 7 are cut and
    // round 8 ends the sweep.
    const bool cut = firmware.power_cut();
    ASSERT_TRUE(save.open()) << "the machine did not come back into setup";
    for (host::FileSystem* stick : sticks) ExpectOldOrNew(*stick, save, old);
    EXPECT_TRUE(save.save()) << "the next save failed";
    for (host::FileSystem* stick : sticks) ExpectOnlyTheNewFile(*stick, save);
    if (!cut) break;
    ++cuts;
  }
  testing::Test::RecordProperty("power_cuts", static_cast<int>(cuts));
}

}  // namespace tests
