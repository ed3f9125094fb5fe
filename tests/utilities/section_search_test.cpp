/*
 * Builds firmware images in memory, searches them for one section of one named file, and checks
 * the bytes found, the refusals and the pool memory left in use. Small helpers nest into each
 * other, from section to file to volume to packed volume, so a test states just how the wanted
 * code is wrapped. The fixture installs the decompression and extraction protocols that the search
 * relies on for packed sections. The last test searches a real OVMF image and compares each file
 * with the report of UEFIExtract.
 */
#include "utilities/flash/section_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/resident.h"
#include "platform/codecs/lzma.h"
#include "tests/host_firmware/firmware.h"
#include "tests/support/paths.h"
#include "tests/utilities/firmware_image.h"
#include "uefi/firmware_file_format.h"
#include "uefi/guided_section_extraction.h"

namespace {

using namespace tests;

// The two names differ in their first field alone, so a search that compared less than the whole
// name could confuse them.
constexpr Guid kWanted{"11111111-2222-3333-4444-555555555555"};
constexpr Guid kOther{"99999999-2222-3333-4444-555555555555"};
constexpr Guid kLzmaFormat{"EE4E5898-3914-4259-9D6E-DC7BD79403CF"};
const Bytes kCode{'M', 'Z', 1, 2, 3};

// The protocol passes no length, so the section's own header gives its end. A failure leaves
// through TRY before the outputs are set; on success Release hands the pool memory to the caller,
// who has to free it.
EFI_STATUS EFIAPI ExtractLzma(const EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL*, const void* section,
                              void** output, size_t* size, uint32_t*) {
  const auto* start = static_cast<const uint8_t*>(section);
  const ByteSpan whole(start, ReadAt<EFI_COMMON_SECTION_HEADER>({start, 4})->Size);
  // The packed data starts where the section's header says, for example at byte 24 in the sections
  // that Guided builds.
  const ByteSpan packed = whole.subspan(ReadAt<EFI_GUID_DEFINED_SECTION>(whole, 4)->DataOffset);
  PoolBuffer unpacked = TRY(PoolBuffer::Allocate(TRY(platform::LzmaUnpackedSize(packed))));
  TRY(platform::DecodeLzma(packed, unpacked.mutable_bytes()));
  *size = unpacked.size();
  *output = unpacked.Release();
  return EFI_SUCCESS;
}

// Takes a ready LZMA section and drops its nine header bytes, 4 common and 5 for compression, to
// get the bare stream. The new header is 4 + 16 + 2 + 2 = 24 bytes, which is the data offset
// written here.
Bytes Guided(const Guid& format, ByteSpan sections) {
  const Bytes lzma = LzmaSection(sections);
  return Section(
      EFI_SECTION_GUID_DEFINED,
      ByteWriter().Write(format).U16(24).U16(1).Append(ByteSpan(lzma).subspan(9)).bytes());
}

Bytes Code() { return Section(EFI_SECTION_PE32, kCode); }
// With its header this section is 9 bytes long, so the section after it starts at the next
// multiple of four and not right behind it.
Bytes Filler() { return Section(EFI_SECTION_RAW, Bytes(5)); }
Bytes Driver(ByteSpan sections) { return FfsFile(kWanted, EFI_FV_FILETYPE_DRIVER, sections); }
Bytes Image(ByteSpan sections) { return FirmwareVolume({Driver(sections)}); }
// Adds no padding. A volume is found only at a multiple of 4096, so the first part has to end on
// one for the second to be found.
Bytes Joined(ByteSpan first, ByteSpan second) {
  return ByteWriter().Append(first).Append(second).Take();
}

// Works on a copy, so one good image serves many cases. The type of the value sets how many bytes
// change.
template <typename T>
Bytes Patched(ByteSpan image, size_t offset, T value) {
  ByteWriter out;
  out.Append(image).Patch(offset, value);
  return out.Take();
}

class SectionSearch : public testing::Test {
 protected:
  SectionSearch() {
    firmware.handles().Install(&decompressor);
    firmware.handles().Install(kLzmaFormat, &extractor);
    // The same interface under a second name lets a test show that a protocol which merely carries
    // the section's GUID is not taken for an extractor.
    firmware.handles().Install(kOther, &extractor);
  }

  static Result<utilities::FoundBytes> FindCode(ByteSpan image) {
    return utilities::FindCapsuleFileSection(image, kWanted, EFI_SECTION_PE32);
  }

  host::Firmware firmware;
  EFI_DECOMPRESS_PROTOCOL decompressor = ReversingDecompressor();
  // The handles hold this object's address, so a test can swap its function after the installation
  // and the search will call the new one.
  EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL extractor{ExtractLzma};
};

TEST_F(SectionSearch, FindsTheSectionHoweverItIsWrapped) {
  const Bytes code = Code();
  // Holds the same section under another file name, so a search that ignored the name would stop
  // here.
  const Bytes empty = FirmwareVolume({FfsFile(kOther, EFI_FV_FILETYPE_DRIVER, code)});
  // For standard compression the code is stored backwards, because the decompressor installed here
  // just reverses its input.
  const std::pair<const char*, Bytes> cases[] = {
      {"behind another section", Image(Sections({Filler(), code}))},
      {"4096 bytes in", Joined(Bytes(4096), Image(code))},
      {"in the second volume", Joined(empty, Image(code))},
      {"behind a nested volume without it", Joined(NestedInLzma(empty), Image(code))},
      {"two packed volumes down", NestedInLzma(NestedInLzma(Image(code)))},
      {"not compressed", Image(CompressedSection(0, code))},
      {"standard compression", Image(CompressedSection(1, Bytes(code.rbegin(), code.rend())))},
      {"behind a damaged LZMA section", Image(Sections({CompressedSection(2, Bytes(20)), code}))},
      {"GUID-defined", Image(Guided(kLzmaFormat, code))},
      {"extended sections", Image(Sections({Section(EFI_SECTION_RAW, Bytes(9), true),
                                            Section(EFI_SECTION_PE32, kCode, true)}))},
      {"large files", FirmwareVolume({FfsFile(kOther, EFI_FV_FILETYPE_DRIVER, Filler(), true),
                                      FfsFile(kWanted, EFI_FV_FILETYPE_DRIVER, code, true)})},
  };
  for (const auto& [name, image] : cases) {
    const auto found = FindCode(image);
    EXPECT_TRUE(found && SameBytes(found->data, kCode)) << name;
  }
}

TEST_F(SectionSearch, EndsWithoutAMatchOnWhatIsMisplacedOrDamaged) {
  // The volume header takes 72 bytes, and a file's size field lies 20 bytes into the file's
  // header. That header is 24 bytes long, so the first section, which starts with its size, begins
  // at 72 + 24.
  constexpr size_t kFileSize = 72 + 20;
  constexpr size_t kSectionSize = 72 + 24;
  const Bytes good = Image(Sections({Filler(), Code()}));
  Bytes deep = Image(Code());
  // The test above finds code two packed levels down; twelve more around this volume must pass the
  // limit on depth.
  for (int level = 0; level < 12; ++level) deep = NestedInLzma(deep);
  // In the terabyte case, 9 bytes of section header and 5 of LZMA properties come before the
  // unpacked size, which becomes 2 to the power of 40. The search has to give up on it like on
  // other damage.
  const std::pair<const char*, Bytes> cases[] = {
      {"not at a multiple of 4096", Joined(Bytes(2048), good)},
      {"two block-map entries", Patched(good, 48, uint16_t{0x78})},
      {"a raw file", FirmwareVolume({FfsFile(kWanted, EFI_FV_FILETYPE_RAW, Code())})},
      {"outside a GUID-defined section", Image(Sections({Guided(kLzmaFormat, Filler()), Code()}))},
      {"a protocol that is no extractor", Image(Guided(kOther, Code()))},
      {"empty volume", Patched(good, 32, uint64_t{0})},
      {"endless volume", Patched(good, 32, ~uint64_t{0})},
      {"empty file", Patched(good, kFileSize, uint16_t{0})},
      {"file beyond the volume", Patched(good, kFileSize, uint16_t{0xFFFF})},
      {"empty section", Patched(good, kSectionSize, uint16_t{0})},
      {"behind erased flash", Image(Sections({Bytes{0xFF, 0xFF, 0xFF, 0xFF, 8, 0, 0, 0}, Code()}))},
      {"a terabyte packed", Image(Patched(LzmaSection(Code()), 9 + 5, uint64_t{1} << 40))},
      {"nested too deep", deep},
  };
  const size_t blocks = firmware.pool().block_count();
  for (const auto& [name, image] : cases)
    EXPECT_EQ(FindCode(image).status(), EFI_NOT_FOUND) << name;
  // Searches that fail must give back whatever they unpacked on the way.
  EXPECT_EQ(firmware.pool().block_count(), blocks);
}

TEST_F(SectionSearch, KeepsOneBufferForEachPackedLevelAroundTheMatch) {
  const Bytes image =
      Joined(NestedInLzma(FirmwareVolume({})), NestedInLzma(NestedInLzma(Image(Code()))));
  const size_t blocks = firmware.pool().block_count();
  const auto found = FindCode(image);
  ASSERT_TRUE(found);
  // Two packed volumes surround the match, and the result points into their memory, so both
  // buffers live as long as the result. The one unpacked from the first volume, which held
  // nothing, is already freed.
  EXPECT_EQ(firmware.pool().block_count(), blocks + 2);
}

TEST_F(SectionSearch, StaysInsideRandomlyDamagedImages) {
  const Bytes inner = Image(Sections({Filler(), CompressedSection(0, Code())}));
  const Bytes good =
      FirmwareVolume({FfsFile(kOther, EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE,
                              Section(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, inner, true), true)});
  // A fixed seed makes the same damage come back in each run, so a failure can be repeated.
  std::mt19937 random(7);
  size_t matches = 0;
  for (int round = 0; round < 5000; ++round) {
    Bytes image = good;
    // The hits fall in the first 256 bytes, where the nested headers lie; two may strike the same
    // byte.
    for (int hit = 0; hit < 3; ++hit) image[random() % 256] = random();
    // Copying lets the sanitizer see a result that leaves its buffer.
    if (const auto found = FindCode(image)) matches += Copy(found->data) == kCode ? 1 : 0;
  }
  // Some rounds must still find the code, or the loop would have tested nothing but early
  // refusals.
  EXPECT_GT(matches, 0U);
}

// Reads the form 8-4-4-4-12. The last eight bytes start at character 19, and from the third on
// they shift by one for the dash: byte 1 is at 21, byte 2 at 24.
Guid ParseGuid(const std::string& text) {
  const auto hex = [&](size_t at, size_t digits) {
    return std::stoul(text.substr(at, digits), nullptr, 16);
  };
  Guid guid;
  guid.data1 = hex(0, 8);
  guid.data2 = hex(9, 4);
  guid.data3 = hex(14, 4);
  for (size_t i = 0; i < 8; ++i) guid.data4[i] = hex((i < 2 ? 19 : 20) + 2 * i, 2);
  return guid;
}

// Each search would unpack the same 12 MB again.
EFI_STATUS EFIAPI ExtractOnce(const EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL* self,
                              const void* section, void** output, size_t* size,
                              uint32_t* authentication) {
  // The first result is kept and returned whatever section is passed later, so this suits only an
  // image with a single packed section.
  Bytes& unpacked = Resident<Bytes>();
  if (unpacked.empty()) {
    TRY(ExtractLzma(self, section, output, size, authentication));
    // The temporary buffer takes over the pool memory and frees it once the bytes are copied. Each
    // caller then gets a duplicate of its own to free.
    unpacked = Copy(PoolBuffer(*output, *size).bytes());
  }
  *size = unpacked.size();
  *output = host::Firmware::Current().pool().Duplicate(unpacked);
  return EFI_SUCCESS;
}

TEST_F(SectionSearch, FindsTheFilesThatUefiExtractFindsInThePlatformsFirmware) {
  namespace fs = std::filesystem;
  // The tool writes its report beside its input, so it works on a copy in the build folder.
  const fs::path copy = BuildPath("platform_firmware.fd");
  fs::copy_file("/usr/share/OVMF/OVMF_CODE_4M.fd", copy, fs::copy_options::overwrite_existing);
  ASSERT_EQ(std::system(("UEFIExtract '" + copy.string() + "' report >/dev/null").c_str()), 0);
  const Bytes image = ReadWholeFile(copy);
  extractor.ExtractSection = ExtractOnce;

  // The columns are type, subtype, base, size, CRC-32 and name.
  std::ifstream report(copy.string() + ".report.txt");
  size_t files = 0;
  for (std::string line; std::getline(report, line);) {
    std::vector<std::string> cells;
    // Splits at the bars. Behind the last bar find returns npos, so substr takes the rest of the
    // line and the next step ends the loop.
    for (size_t at = 0; at < line.size(); at += cells.back().size() + 1) {
      cells.push_back(line.substr(at, line.find('|', at) - at));
    }
    if (!cells[0].starts_with(" File ") || cells[1].starts_with(" Pad ")) continue;
    // The name is indented with blanks and dashes, which are skipped to reach the GUID.
    const Guid name = ParseGuid(cells[5].substr(cells[5].find_first_not_of(" -")));
    const auto found = utilities::FindFirmwareVolume(image, name);
    ASSERT_TRUE(found) << line;
    const ByteSpan body = found->body.data;
    // The report's size and checksum include the file header, while the search returns the body
    // alone, so the span is extended back over the header in front of it.
    const ByteSpan whole(body.data() - sizeof(EFI_FFS_FILE_HEADER), body.data() + body.size());
    uint32_t crc = 0;
    Boot().CalculateCrc32(whole.data(), whole.size(), &crc);
    EXPECT_EQ(whole.size(), std::stoul(cells[3], nullptr, 16)) << line;
    EXPECT_EQ(crc, std::stoul(cells[4], nullptr, 16)) << line;
    ++files;
  }
  // Guards against a report in which no line matches: the loop would then check nothing and still
  // pass.
  EXPECT_GT(files, 100U);
  RecordProperty("files", static_cast<int>(files));
}

}  // namespace
