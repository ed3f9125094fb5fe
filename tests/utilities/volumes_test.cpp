/*
 * Runs the volume list, the folder browser and the file saver against simulated firmware that can
 * plug and unplug file systems, change their capacity or write protection, and fail a chosen call.
 * The tests build a VolumeList from the file systems present, hand it to a FolderBrowser and pass
 * the browser's list on to SaveFile, so both work from one snapshot until FollowVolumes renews it.
 * SaveFile does not refresh the browser's listing, which is why Reread comes before a check of the
 * names after a save. Saved contents are read back from the simulated stick itself.
 */
#include <gtest/gtest.h>

#include "tests/host_firmware/firmware.h"
#include "utilities/volumes/folder_browser.h"
#include "utilities/volumes/save_file.h"
#include "utilities/volumes/volume_file.h"

namespace {

using namespace utilities;
using host::Call;
using Names = std::vector<std::u16string>;

// Puts one more node behind a path: Then(UsbPath(2), CdRom) is a CD drive on a USB port, which
// must not pass for a stick. The node's four data bytes are zero; the tests rely on its kind
// alone.
platform::DevicePath Then(const platform::DevicePath& path, DeviceNodeKind kind) {
  return AppendDevicePath(path, host::NodePath(kind, Bytes(4)));
}

// Keeps the listing's order, so a comparison with Names checks the order too.
Names NamesIn(const FolderBrowser& browser) {
  Names names;
  for (const DirectoryEntry& entry : browser.listing()) names.push_back(entry.name);
  return names;
}

class Volumes : public testing::Test {
 protected:
  host::Firmware firmware;
};

TEST_F(Volumes, EveryLabelBeginsWithTheVolumesNameAndVolumesThatDoNotAnswerAreLeftOut) {
  // With no file system present the result carries an error and not an empty list, so the tests
  // add one before they dereference it.
  EXPECT_EQ(BuildVolumeList().status(), EFI_UNSUPPORTED);
  firmware.AddFileSystem(host::SataPath(0));
  firmware.AddFileSystem(host::UsbPath(1)).label = Names::value_type(200, u'L');
  // A pulled stick whose handle stays.
  firmware.AddFileSystem(host::UsbPath(5)).media.MediaPresent = false;
  firmware.AddFileSystem(Then(host::UsbPath(2), DeviceNodeKind::CdRom));
  // One byte short of 8 MB: 8388607 / 1048576 is 7.99, and the label must round down to 7 MB.
  firmware.AddFileSystem(Then(host::UsbPath(3), DeviceNodeKind::Scsi)).capacity = (8 << 20) - 1;
  firmware.AddFileSystem(host::UsbPath(4));
  firmware.calls().Fail(Call::OpenVolume, EFI_DEVICE_ERROR, 6);

  const VolumeList list = *BuildVolumeList();
  EXPECT_EQ(list.volumes.size(), 4U);
  // The two handles that gave no volume stay recorded. Numbers go to the volumes that answer, so
  // the CD drive is fs2 although it was added fourth.
  EXPECT_EQ(list.handles.size(), 6U);
  EXPECT_TRUE(list.volumes.at(2).label == u"fs2:\\ [64 MB]");
  Names usb;
  // Drops fs0, on SATA, and fs2, the CD drive, but keeps fs3, whose SCSI node sits behind a USB
  // one.
  for (const Volume& volume : list.UsbVolumes())
    usb.push_back(volume.name + u'=' + volume.usb_label);
  EXPECT_EQ(usb, (Names{u"fs1:\\=fs1:\\ [USB 64 MB]", u"fs3:\\=fs3:\\ [USB 7 MB]"}));
  // Handles recorded without a volume must not count as a change, or the list would be outdated as
  // soon as it is built.
  EXPECT_FALSE(list.IsOutdated());
}

TEST_F(Volumes, ABrowserFollowsItsVolumeThroughPlugsAndPulls) {
  // Both references are used after a third file system is added, so AddFileSystem must not move
  // the earlier ones.
  host::FileSystem& first = firmware.AddFileSystem(host::UsbPath(1));
  host::FileSystem& second = firmware.AddFileSystem(host::UsbPath(2));
  second.Write(u"\\X\\a.cap", Bytes(3));
  FolderBrowser browser(*BuildVolumeList(), {u".cap", u".CAP"});
  browser.OpenVolume(browser.list().volumes[1]);
  ASSERT_EQ(browser.EnterFolder(u"X"), EFI_SUCCESS);
  EXPECT_EQ(browser.FollowVolumes(), VolumeChange::None);

  // The second stick goes from fs1 to fs0. The browser must recognise it by something other than
  // its number and rewrite its path to match.
  first.Unplug();
  EXPECT_EQ(browser.FollowVolumes(), VolumeChange::Kept);
  EXPECT_TRUE(browser.path() == u"fs0:\\X\\");
  EXPECT_EQ(NamesIn(browser), (Names{u"..", u"a.cap"}));
  // A new stick changes the list, so the answer is Kept and not None, although the open path stays
  // the same.
  firmware.AddFileSystem(host::UsbPath(3));
  EXPECT_EQ(browser.FollowVolumes(), VolumeChange::Kept);
  EXPECT_EQ(browser.list().volumes.size(), 2U);
  EXPECT_TRUE(browser.path() == u"fs0:\\X\\");

  second.Unplug();
  EXPECT_EQ(browser.FollowVolumes(), VolumeChange::Lost);
  EXPECT_TRUE(browser.path().empty());
  EXPECT_TRUE(browser.listing().empty());
  // Nothing of a lost path can reach another volume.
  EXPECT_EQ(SaveFile(browser.list(), browser.path() + u"a.cap", Bytes(1)), SaveResult::Unreachable);
  EXPECT_FALSE(firmware.file_systems().back().Read(u"\\a.cap"));
}

TEST_F(Volumes, VolumeNumbers) {
  // Spaces may stand between the prefix and the digits but not before the prefix. A path without a
  // number gives 0, the same as fs0, and a number beyond 64 bits stops at UINT64_MAX instead of
  // wrapping.
  const std::pair<const char16_t*, uint64_t> cases[] = {
      {u"fs12:\\x", 12},
      {u"fs 7:", 7},
      {u"fs:", 0},
      {u" fs7:", 0},
      {u"fs1234567890123456789012345:\\", UINT64_MAX}};
  for (const auto& [path, number] : cases) EXPECT_EQ(ParseVolumeNumber(path), number);
}

TEST_F(Volumes, BrowsingListsFoldersAndMatchingFilesAndFindsItsWayBack) {
  host::FileSystem& stick = firmware.AddFileSystem(host::UsbPath(1));
  const std::u16string long_name = std::u16string(200, u'n') + u".cap";
  for (const std::u16string& name : Names{u"BIOS.CAP", u"BIOS.Cap", long_name, u"x.cap.bak"}) {
    stick.Write(u"\\A\\B\\" + name, Bytes(3));
  }
  FolderBrowser browser(*BuildVolumeList(), {u".cap", u".CAP"});
  ASSERT_EQ(browser.EnterFolder(u"A"), EFI_SUCCESS);
  ASSERT_EQ(browser.EnterFolder(u"B"), EFI_SUCCESS);
  // The filter looks for its strings anywhere in a name, so x.cap.bak passes. BIOS.Cap contains
  // neither .cap nor .CAP.
  EXPECT_EQ(NamesIn(browser), (Names{u"..", u"BIOS.CAP", long_name, u"x.cap.bak"}));
  // The second argument is the largest size accepted, itself included: three bytes pass a limit of
  // 3, while a limit of 2 gives no data.
  EXPECT_EQ(browser.ReadFile(u"BIOS.CAP", 3)->size(), 3U);
  EXPECT_FALSE(browser.ReadFile(u"BIOS.CAP", 2));

  EXPECT_EQ(browser.EnterFolder(u"gone"), EFI_NOT_FOUND);
  EXPECT_TRUE(browser.path() == u"fs0:\\A\\B\\");
  // Going up from the root stays at the root, hence the repeated last path.
  for (const auto* parent : {u"fs0:\\A\\", u"fs0:\\", u"fs0:\\"}) {
    browser.EnterFolder(u"..");
    EXPECT_TRUE(browser.path() == parent);
  }
  EXPECT_EQ(stick.open_count(), 0U);
}

TEST_F(Volumes, ALargeFileMovesWholeInSlicesWithATurnOfTheScreenBetweenThem) {
  host::FileSystem& stick = firmware.AddFileSystem(host::UsbPath(1));
  Bytes data(200'000);
  // The i / 251 term keeps the pattern from repeating every 256 bytes. Byte 0 is 0 and byte 65536
  // is 5, so slices put in the wrong order would show.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 + i / 251);
  stick.Write(u"\\BIG.CAP", data);
  int turns = 0;
  BetweenSlices() = [&] { ++turns; };
  const FolderBrowser browser(*BuildVolumeList(), {u".cap", u".CAP"});
  const auto read = browser.ReadFile(u"BIG.CAP", data.size());
  ASSERT_TRUE(read);
  EXPECT_EQ(Bytes(read->bytes().begin(), read->bytes().end()), data);
  // Three turns between slices mean four slices for 200,000 bytes.
  EXPECT_EQ(turns, 3);
  EXPECT_EQ(SaveFile(browser.list(), u"fs0:\\COPY.CAP", data), SaveResult::Saved);
  EXPECT_EQ(stick.Read(u"\\COPY.CAP"), data);
  EXPECT_GE(turns, 6);
  // The callback holds a reference to turns, so a call after this test would write to a dead
  // local.
  BetweenSlices() = nullptr;
}

TEST_F(Volumes, AFailedSaveKeepsTheOldFileLeavesNothingElseAndSaysWhy) {
  host::FileSystem& stick = firmware.AddFileSystem(host::UsbPath(1));
  const Bytes old_data(100, 'o');
  const Bytes new_data(60, 'n');
  stick.Write(u"\\f.bin", old_data);
  // Matches any name with an f in it, so a stray file such as f.tmp would show up in the listing.
  FolderBrowser browser(*BuildVolumeList(), {u"f", u"f"});
  const auto save = [&] { return SaveFile(browser.list(), u"fs0:\\f.bin", new_data); };
  // Reread opens the folder, and that opening also mends what a cut save left. The check therefore
  // covers the state after the next opening, not the one at the moment of failure.
  const auto expect_only = [&](const Bytes& data) {
    browser.Reread();
    EXPECT_EQ(NamesIn(browser), Names{u"f.bin"});
    EXPECT_EQ(stick.Read(u"\\f.bin"), data);
    EXPECT_EQ(stick.open_count(), 0U);
  };

  {
    // The old 100 bytes and the new 60 need 160. The new file alone would fit in 120, so Full
    // shows that the old one is kept until the new one is written.
    const ScopedValue full(stick.capacity, 120);
    EXPECT_EQ(save(), SaveResult::Full);
  }
  {
    const ScopedValue read_only(stick.media.ReadOnly, true);
    EXPECT_EQ(save(), SaveResult::WriteProtected);
  }
  expect_only(old_data);
  // Only a volume that is not FAT refuses the file itself; a stick that stops answering, as a
  // pulled one does, may fail at any step.
  const std::tuple<Call, size_t, EFI_STATUS, SaveResult> failures[] = {
      {Call::OpenFile, 1, EFI_UNSUPPORTED, SaveResult::Unsupported},
      {Call::OpenFile, 1, EFI_DEVICE_ERROR, SaveResult::Unreachable},
      {Call::OpenFile, 5, EFI_TIMEOUT, SaveResult::Unreachable},
      {Call::OpenVolume, 1, EFI_NO_MEDIA, SaveResult::Removed},
      {Call::WriteFile, 1, EFI_DEVICE_ERROR, SaveResult::Unreachable},
      {Call::WriteFile, 1, EFI_VOLUME_FULL, SaveResult::Full},
      {Call::FlushFile, 1, EFI_DEVICE_ERROR, SaveResult::Unreachable},
      {Call::SetFileInfo, 1, EFI_DEVICE_ERROR, SaveResult::Unreachable},
      {Call::SetFileInfo, 2, EFI_TIMEOUT, SaveResult::Unreachable}};
  // The status decides the result as much as the step does: a first OpenFile that fails gives
  // Unsupported or Unreachable depending on its code.
  for (const auto& [call, nth, status, result] : failures) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(call) << " " << nth << " " << status);
    firmware.calls().Fail(call, status, nth);
    EXPECT_EQ(save(), result);
    // Restored before the check, so that no failure still pending can hit Reread on the same
    // stick.
    firmware.calls().Restore(call);
    expect_only(old_data);
  }

  EXPECT_EQ(save(), SaveResult::Saved);
  expect_only(new_data);
  stick.Unplug();
  // The browser has not followed the pull, so SaveFile gets a list that still names the stick.
  EXPECT_EQ(save(), SaveResult::Removed);
}

// What a save that was cut short left: the next opening of its folder, a listing as much as a
// save, puts the old file back first and sweeps the rest away, and no listing shows any of it.
TEST_F(Volumes, TheNextOpeningOfTheFolderMendsWhatACutSaveLeft) {
  host::FileSystem& stick = firmware.AddFileSystem(host::UsbPath(1));
  // The leftover names contain .bin as well, so the filter alone would let them through.
  FolderBrowser browser(*BuildVolumeList(), {u".bin", u".BIN"});
  const Bytes old_data(100, 'o');
  const Bytes new_data(60, 'n');
  const Bytes part(7, 'n');
  // Here mended is what f.bin holds after a mere opening; nullopt means that there is no such
  // file. The old file wins over a complete draft, but a finished f.bin wins over the old file set
  // aside.
  struct Case {
    const char* left;
    std::vector<std::pair<std::u16string, Bytes>> files;
    std::optional<Bytes> mended;
  };
  const Case cases[] = {{"a draft of a new file", {{u"\\f.bin.~new", part}}, std::nullopt},
                        {"the old file aside", {{u"\\f.bin.~OLD", old_data}}, old_data},
                        {"the old file aside, and the draft",
                         {{u"\\f.bin.~old", old_data}, {u"\\f.bin.~new", new_data}},
                         old_data},
                        {"the new file, and the old one aside",
                         {{u"\\f.bin", new_data}, {u"\\f.bin.~old", old_data}},
                         new_data}};
  enum class Opening { Listing, FailedSave, Save };
  for (const Case& left : cases) {
    SCOPED_TRACE(left.left);
    for (const Opening opening : {Opening::Listing, Opening::FailedSave, Opening::Save}) {
      SCOPED_TRACE(static_cast<int>(opening));
      // Without this, the f.bin of the round before would turn "the old file aside" into the case
      // where the new file is in place.
      for (const auto* name : {u"\\f.bin", u"\\f.bin.~new", u"\\f.bin.~old"}) stick.Remove(name);
      for (const auto& [name, data] : left.files) stick.Write(name, data);
      std::optional<Bytes> expected = left.mended;
      if (opening == Opening::Listing) {
        EXPECT_EQ(browser.Reread(), EFI_SUCCESS);
      } else if (opening == Opening::FailedSave) {
        // The next round is a save that must succeed, and nothing is restored in between, so this
        // failure has to hit one call and then be spent.
        firmware.calls().Fail(Call::WriteFile, EFI_DEVICE_ERROR);
        EXPECT_EQ(SaveFile(browser.list(), u"fs0:\\f.bin", new_data), SaveResult::Unreachable);
        browser.Reread();
      } else {
        EXPECT_EQ(SaveFile(browser.list(), u"fs0:\\f.bin", new_data), SaveResult::Saved);
        expected = new_data;
        browser.Reread();
      }
      EXPECT_EQ(stick.Read(u"\\f.bin"), expected);
      EXPECT_FALSE(stick.Read(u"\\f.bin.~new"));
      EXPECT_FALSE(stick.Read(u"\\f.bin.~old"));
      EXPECT_EQ(NamesIn(browser), expected ? Names{u"f.bin"} : Names{});
    }
  }

  // A stick that takes no change now keeps what it holds for a later opening, but the listing
  // still shows neither the draft nor the backup.
  stick.Write(u"\\f.bin", new_data);
  stick.Write(u"\\f.bin.~new", part);
  stick.Write(u"\\f.bin.~old", old_data);
  {
    // Mending fails here, yet Reread must succeed: a write-protected stick can still be browsed.
    const ScopedValue read_only(stick.media.ReadOnly, true);
    EXPECT_EQ(browser.Reread(), EFI_SUCCESS);
    EXPECT_EQ(NamesIn(browser), Names{u"f.bin"});
    EXPECT_EQ(stick.Read(u"\\f.bin.~new"), part);
  }
  EXPECT_EQ(stick.open_count(), 0U);
}

// The utilities write only to sticks. A disk that is browsed for a capsule keeps its own files
// of such names as they are, and no listing shows them.
TEST_F(Volumes, NamesLikeLeftoversOnADiskThatIsNotAStickAreLeftAlone) {
  host::FileSystem& disk = firmware.AddFileSystem(host::SataPath(0));
  // On a stick this would be renamed back to f.cap, as no f.cap stands beside it.
  disk.Write(u"\\A\\f.cap.~old", Bytes(5, 'o'));
  disk.Write(u"\\f.cap.~new", Bytes(3, 'n'));
  FolderBrowser browser(*BuildVolumeList(), {u".cap", u".CAP"});
  ASSERT_EQ(browser.EnterFolder(u"A"), EFI_SUCCESS);
  EXPECT_EQ(NamesIn(browser), Names{u".."});
  EXPECT_EQ(disk.Read(u"\\A\\f.cap.~old"), Bytes(5, 'o'));
  EXPECT_FALSE(disk.Read(u"\\A\\f.cap"));
  EXPECT_EQ(disk.Read(u"\\f.cap.~new"), Bytes(3, 'n'));
}

}  // namespace
