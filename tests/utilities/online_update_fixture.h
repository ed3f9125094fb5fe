/*
 * Prepares a machine with one scripted network card and walks the setup pages up to a download and
 * its end. The constructor ties the DNS and HTTP peers to dns_answers, index and archive, which
 * are read at each request, so a test may change them between two attempts. A test opens the route
 * with OpenInternetRoute, picks a type with Connect, waits with WaitFor for the offered file, and
 * can use AwaitOutcome and Dismissal to leave whichever box ends the download.
 */
#pragma once

#include <cstring>
#include <optional>
#include <string>

#include "protocols/network_stack_variable.h"
#include "tests/host_firmware/network.h"
#include "tests/support/setup_fixture.h"
#include "tests/utilities/fake_flash_driver.h"
#include "tests/utilities/firmware_image.h"
#include "tests/utilities/net_fixtures.h"

// The Internet route of the firmware update, from setup's Tool tab, against a network whose
// servers answer DHCP, DNS and HTTP as each test scripts them.
namespace tests {

inline constexpr EFI_IPv4_ADDRESS kStation{{10, 0, 0, 20}};
inline constexpr EFI_IPv4_ADDRESS kMask{{255, 255, 255, 0}};
inline constexpr EFI_IPv4_ADDRESS kRouter{{10, 0, 0, 1}};
inline constexpr EFI_IPv4_ADDRESS kServer{{10, 0, 0, 80}};
inline constexpr char kIndexPath[] = "/firmware/idx/staging/KR350-PLUS.idx";

inline std::string Text(ByteSpan bytes) { return {bytes.begin(), bytes.end()}; }

class OnlineUpdate : public SetupTest {
 protected:
  OnlineUpdate() {
    network.lease = host::Network::Lease{kStation, kMask, kRouter};
    // An empty result leaves the query unanswered, which is how dns_answers = false makes a name
    // server silent.
    network.udp_peer = [this](const host::Network::Datagram& query) -> std::optional<Bytes> {
      if (!dns_answers) return std::nullopt;
      net_fixtures::DnsReply reply(query.data);
      reply.Answer(1, {kServer.Addr[0], kServer.Addr[1], kServer.Addr[2], kServer.Addr[3]});
      return reply.bytes();
    };
    network.http_peer = [this](host::Network::Connection&, const std::string& request) {
      // The space after the path makes the match cover the whole path, so a longer one gets the
      // 404 below.
      if (request.starts_with(std::string("GET ") + kIndexPath + " "))
        return host::Network::Response{{index}};
      if (request.starts_with("GET /files/board/New.zip "))
        return host::Network::Response{{archive}};
      return host::Network::Response{{net_fixtures::HttpResponseText("no", "404 Not Found")}};
    };
    // The newest entry, 4012, stands between two older ones and is written with backslashes, yet
    // it is requested as /files/board/New.zip; taking the first or the last entry would end in a
    // 404.
    index = net_fixtures::HttpResponseText(net_fixtures::IndexText(
        {{4011, "/files/old/Old.zip"}, {4012, "\\files\\board\\New.zip"}, {4010, "/x/Y.zip"}}));
    EnableNetworkStack(1);
  }

  void EnableNetworkStack(uint8_t enabled) {
    machine.variables().Set(platform::kVariableOf<NetworkStackVariable>, platform::kStoredVariable,
                            BytesOf(NetworkStackVariable{enabled}));
    // Only the policy field changes; the rest of the stored Setup is written back as it was.
    SetupVariable setup = StoredSetup();
    setup.network_rom_policy = OptionRomPolicy::UefiFirst;
    machine.variables().Set(platform::kVariableOf<SetupVariable>, platform::kStoredVariable,
                            BytesOf(setup));
  }

  Bytes GoodCapsule() {
    // The image's entry point installs the fixture's driver, so calls made through the protocol
    // show up in driver.calls.
    const Bytes code = machine.images().Executable([this](EFI_HANDLE) {
      machine.handles().Install<FLASH_UPDATE_PROTOCOL>(&driver);
      return EFI_SUCCESS;
    });
    return WithCapsuleHeader(NestedInLzma(
        FirmwareVolume({FfsFile(FLASH_UPDATE_PROTOCOL::kDriverFile, EFI_FV_FILETYPE_DRIVER,
                                Section(EFI_SECTION_PE32, code))})));
  }

  bool OpenInternetRoute() {
    if (!EnterSetup() || !GoToTab("Tool") || !Activate("Pexo Flash Utility")) return false;
    machine.handles().Install(&decompressor);
    return ClickText("via Internet") && ClickText("via Internet");
  }

  bool Connect(const std::string& method) {
    return Shows("Please select the Internet connection type.") && ClickText(method) &&
           ClickText(method);
  }

  // 10.0.0.20/24 through 10.0.0.1, with the DNS server 10.0.0.53.
  bool TypeFixedAddresses() {
    if (!Shows("Please enter the following addresses:")) return false;
    const char* octets[] = {"10", "0", "0", "20", "255", "255", "255", "0",
                            "10", "0", "0", "1",  "10",  "0",   "0",   "53"};
    for (int i = 0; i < 16; ++i) {
      // Box 7 is in column 3 of row 1, at x = 448 + 264 = 712 and y = 325 + 46 = 371, and takes
      // the mask's last octet, 0.
      machine.Click(448 + i % 4 * 88, 325 + i / 4 * 46);  // The boxes, row by row.
      machine.Type(std::u16string(octets[i], octets[i] + std::strlen(octets[i])));
    }
    return true;
  }

  bool WaitFor(const std::string& text) {
    return machine.RunUntil([&] { return bool{Shows(text)}; }, 120'000);
  }

  // Where a download ends: the flash question, a refused image or the result panel.
  enum class Outcome : uint8_t { None, Asked, Refused, DownloadFailed };
  Outcome Ended() {
    if (Shows("Do you really want to update BIOS?")) return Outcome::Asked;
    if (Shows("Selected file is not a")) return Outcome::Refused;
    if (Shows("File not found!")) return Outcome::DownloadFailed;
    return Outcome::None;
  }
  // Waits for the end of a download, and passes the note that comes before the flash question when
  // a stick could not take its copy; `copy_told` says whether it came.
  Outcome AwaitOutcome() {
    copy_told = false;
    for (;;) {
      machine.RunUntil([&] { return Ended() != Outcome::None || Shows(kCopyFailed); }, 120'000);
      // After a wait that ran out neither text shows, and Ended() gives None.
      if (!Shows(kCopyFailed)) return Ended();
      copy_told = true;
      if (!ClickText("Ok")) return Outcome::None;
    }
  }
  static constexpr char kCopyFailed[] = "could not be copied to";
  bool copy_told = false;

  // The labels differ in case, Ok for a refused image and OK on the result panel, and None falls
  // through to OK.
  static const char* Dismissal(Outcome outcome) {
    return outcome == Outcome::Asked ? "No" : outcome == Outcome::Refused ? "Ok" : "OK";
  }

  host::FileSystem& stick = machine.file_systems().front();
  host::Network network{machine};
  EFI_DECOMPRESS_PROTOCOL decompressor = ReversingDecompressor();
  FakeFlashDriver driver;
  bool dns_answers = true;
  // Whole HTTP responses with status line and headers, not bare bodies.
  std::string index;
  std::string archive;
};

}  // namespace tests
