/*
 * Drives the Internet route from the connection choice to the flash and checks what reaches the
 * screen, the sticks, the wire and the flash driver. Accepting the offered file downloads the
 * archive, checks the image, copies it to the sticks and only then asks whether to flash. After a
 * failed download the row reads Internet (Offline) and needs a new Connect; while the connection
 * stays up it reads Internet (Online) and goes straight to the index. Two tests repeat the
 * download with a fault or a power cut moved on step by step, and the last one checks
 * point-to-point addresses without a machine.
 */
#include "settings/online_update.h"

#include <cstdio>
#include <cstring>

#include "frontend/session/resume_requests.h"
#include "protocols/network_stack_variable.h"
#include "tests/host_firmware/network.h"
#include "tests/support/setup_fixture.h"
#include "tests/utilities/fake_flash_driver.h"
#include "tests/utilities/firmware_image.h"
#include "tests/utilities/net_fixtures.h"
#include "tests/utilities/online_update_fixture.h"
#include "tests/utilities/power_cuts.h"
#include "uefi/ip4_config2.h"
#include "utilities/net/http_instance.h"
#include "utilities/net/point_to_point.h"
#include "utilities/net/update_flow.h"

namespace {

using namespace tests;
using host::Network;
using net_fixtures::HttpResponseText;
using namespace std::string_literals;

// The whole route without a fault: New.zip is offered, its member A.CAP lands on both sticks, and
// Enter at the question flashes it and ends in a cold reset.
TEST_F(OnlineUpdate, DhcpFindsDownloadsCopiesAndFlashesTheNewestVersion) {
  const Bytes capsule = GoodCapsule();
  archive = HttpResponseText(Text(net_fixtures::ZipArchive("A.CAP", capsule)));
  ASSERT_TRUE(OpenInternetRoute());
  SavePicture("online_connection_type");
  // Added last, so back() below is this disk; it has to stay without a copy while the first two
  // file systems, the sticks, get one.
  host::FileSystem& sata = machine.AddFileSystem(host::SataPath(3));
  ASSERT_TRUE(Connect("DHCP"));
  ASSERT_TRUE(WaitFor("New.zip"));
  SavePicture("online_latest_file");
  // DHCP resolves through the public server.
  ASSERT_FALSE(network.datagrams.empty());
  EXPECT_EQ(network.datagrams[0].to, settings::kPublicDnsServer);
  EXPECT_EQ(network.datagrams[0].from, kStation);

  ASSERT_TRUE(ClickText("OK"));
  ASSERT_TRUE(WaitFor("Download successfully!"));
  EXPECT_TRUE(Shows("Model: KR350-PLUS"));
  // The index and the archive go over the same connection, the index as request 0 and the archive
  // as request 1.
  ASSERT_EQ(network.connections.size(), 1u);
  ASSERT_EQ(network.connections[0].requests.size(), 2u);
  EXPECT_TRUE(network.connections[0].requests[1].starts_with("GET /files/board/New.zip HTTP"));
  EXPECT_EQ(stick.Read(u"\\A.CAP"), capsule);
  EXPECT_EQ(machine.file_systems().back().Read(u"\\A.CAP"), std::nullopt);
  EXPECT_EQ(std::next(machine.file_systems().begin())->Read(u"\\A.CAP"), capsule);
  (void)sata;
  machine.Press(host::kEnter);
  ASSERT_TRUE(WaitFor("Update successfully!"));
  EXPECT_EQ(driver.calls, "checkflash");
  ASSERT_TRUE(machine.RunUntilReset(6000));
  EXPECT_EQ(machine.reset_type(), EfiResetCold);
}

TEST_F(OnlineUpdate, SticksThatTookNoCopyAreNamedBeforeTheQuestionAndTheFlashGoesOn) {
  archive = HttpResponseText(Text(net_fixtures::ZipArchive("A.CAP", GoodCapsule())));
  ASSERT_TRUE(OpenInternetRoute());
  ASSERT_TRUE(Connect("DHCP"));
  ASSERT_TRUE(WaitFor("New.zip"));
  // Pulled as soon as the first stick's draft is there.
  machine.PullSticksAfterMediumChange(1);
  ASSERT_TRUE(ClickText("OK"));
  ASSERT_TRUE(WaitFor(kCopyFailed));
  // Both sticks are named, the second too, although the pull came at the first change on the first
  // one.
  EXPECT_TRUE(Shows("could not be copied to fs0:\\, fs1:\\. It can still be flashed from memory."));
  EXPECT_FALSE(Shows("Do you really want to update BIOS?"));
  SavePicture("online_copy_failed");
  machine.PlugSticksBack();
  ASSERT_TRUE(ClickText("Ok"));
  ASSERT_TRUE(WaitFor("Do you really want to update BIOS?"));
  machine.Press(host::kEnter);
  ASSERT_TRUE(WaitFor("Update successfully!"));
  EXPECT_EQ(driver.calls, "checkflash");
}

TEST_F(OnlineUpdate, DhcpTriesTheSecondCardAndEveryClientUsesIt) {
  Network second{machine, 4};
  // The peers are copies that still capture the fixture, so both cards serve the same index and
  // archive.
  second.lease = network.lease;
  second.udp_peer = network.udp_peer;
  second.http_peer = network.http_peer;
  network.lease.reset();  // The first card's network has no DHCP server.
  ASSERT_TRUE(OpenInternetRoute());
  ASSERT_TRUE(Connect("DHCP"));
  ASSERT_TRUE(WaitFor("New.zip"));
  EXPECT_TRUE(network.datagrams.empty());
  EXPECT_TRUE(network.connections.empty());
  ASSERT_FALSE(second.datagrams.empty());
  EXPECT_EQ(second.datagrams[0].from, kStation);
  ASSERT_EQ(second.connections.size(), 1u);
  EXPECT_EQ(second.connections[0].station, kStation);
  // The failed attempt on the first card has to release each protocol child it created there.
  EXPECT_EQ(network.live_children(), 0u);
}

TEST_F(OnlineUpdate, FailuresAndOldVersionsEndOnTheResultPanel) {
  ASSERT_TRUE(OpenInternetRoute());
  index = HttpResponseText("missing", "404 Not Found");
  ASSERT_TRUE(Connect("DHCP"));
  ASSERT_TRUE(WaitFor("File not found!"));
  SavePicture("online_result");
  ASSERT_TRUE(ClickText("OK"));
  EXPECT_TRUE(Shows("Internet (Offline)"));

  // Version 104 is not newer than the machine's own, so nothing is offered for download.
  index = HttpResponseText(net_fixtures::IndexText({{104, "/files/Same.zip"}}));
  ASSERT_TRUE(ClickText("Internet (Offline)"));
  ASSERT_TRUE(Connect("DHCP"));
  ASSERT_TRUE(WaitFor("BIOS version is already up to date!"));
  EXPECT_TRUE(Shows(":)"));
  ASSERT_TRUE(ClickText("OK"));
  EXPECT_TRUE(Shows("Internet (Online)"));
  // The connection stays up: the next start reads the index at once.
  const size_t leases = network.datagrams.size();
  index = HttpResponseText(net_fixtures::IndexText({{4012, "/files/board/New.zip"}}));
  ASSERT_TRUE(ClickText("Internet (Online)"));
  ASSERT_TRUE(WaitFor("New.zip"));
  EXPECT_EQ(network.datagrams.size(), leases);
  // Cuts the response text to at most 40 characters, so the archive does not arrive whole.
  archive = HttpResponseText("cut short").substr(0, 40);
  ASSERT_TRUE(ClickText("OK"));
  ASSERT_TRUE(WaitFor("File not found!"));
  EXPECT_FALSE(stick.Read(u"\\A.CAP"));
  EXPECT_EQ(driver.calls, "");
}

// An index that cannot be read, or whose newest entry cannot be fetched, is told as a failure, not
// as firmware that is up to date.
TEST_F(OnlineUpdate, AnIndexThatCannotBeReadIsToldAsAFailure) {
  // Two of the texts also hold the entry 104, which alone would read as up to date. In the second
  // text the newest entry, 4013, has a path of 127 characters, and in the third a version of 21
  // digits does not fit in 64 bits. Skipping the bad entry would therefore give the wrong message.
  const std::string kUnreadable[] = {
      "<html><body>Moved</body></html>",
      net_fixtures::IndexText(
          {{104, "/files/Same.zip"}, {4013, "/" + std::string(120, 'p') + "/X.zip"}}),
      "<version> 123456789012345678901\r\n<release-date> 1/1/2030\r\n<path>/f/X.zip\r\n" +
          net_fixtures::IndexText({{104, "/files/Same.zip"}}),
  };
  ASSERT_TRUE(OpenInternetRoute());
  for (const std::string& text : kUnreadable) {
    SCOPED_TRACE(text.substr(0, 40));
    index = HttpResponseText(text);
    ASSERT_TRUE(Connect("DHCP"));
    ASSERT_TRUE(WaitFor("File not found!"));
    EXPECT_FALSE(Shows("already up to date"));
    ASSERT_TRUE(ClickText("OK"));
    // Leads back to the connection choice, where the next round's Connect begins.
    ASSERT_TRUE(ClickText("Internet (Offline)"));
  }
}

// The sticks' copy is replaced only by an image that has passed its checks, and the utility's page
// shows what is on the sticks and on offer now.
TEST_F(OnlineUpdate, OnlyACheckedImageReplacesTheSticksCopyAndThePageFollows) {
  const Bytes capsule = GoodCapsule();
  archive = HttpResponseText(Text(net_fixtures::ZipArchive("A.CAP", capsule)));
  ASSERT_TRUE(OpenInternetRoute());
  ASSERT_TRUE(Connect("DHCP"));
  ASSERT_TRUE(WaitFor("New.zip"));
  ASSERT_TRUE(ClickText("OK"));
  ASSERT_TRUE(WaitFor("Do you really want to update BIOS?"));
  // The copy is made before the question, so answering No still leaves it on the sticks.
  ASSERT_TRUE(ClickText("No"));
  ASSERT_EQ(stick.Read(u"\\A.CAP"), capsule);
  EXPECT_TRUE(Shows("A.CAP")) << "the folder list shows the stick as it was";
  EXPECT_TRUE(Shows("01/02/2027"));

  // A later attempt that fails leaves no image on offer.
  const std::string good_index = index;
  index = HttpResponseText("missing", "404 Not Found");
  ASSERT_TRUE(ClickText("Internet (Online)"));
  ASSERT_TRUE(WaitFor("File not found!"));
  ASSERT_TRUE(ClickText("OK"));
  EXPECT_FALSE(Shows("01/02/2027"));

  // The member of a later archive passes its checksum, but is no capsule.
  index = good_index;
  // 300 bytes of value 9 in a well-formed archive: the download succeeds and the refusal comes
  // from the image check.
  archive = HttpResponseText(Text(net_fixtures::ZipArchive("A.CAP", Bytes(300, 9))));
  // The 404 above dropped the connection, so this attempt has to connect again.
  ASSERT_TRUE(ClickText("Internet (Offline)"));
  ASSERT_TRUE(Connect("DHCP"));
  ASSERT_TRUE(WaitFor("New.zip"));
  ASSERT_TRUE(ClickText("OK"));
  ASSERT_TRUE(WaitFor("Selected file is not a UEFI BIOS!"));
  for (host::FileSystem* each : {&stick, &*std::next(machine.file_systems().begin())}) {
    EXPECT_TRUE(each->Read(u"\\A.CAP") == capsule) << "the stick's copy was replaced";
    EXPECT_FALSE(each->Read(u"\\A.CAP.~new"));
  }
  // The single check belongs to the first image; the refused one never got as far as the driver.
  EXPECT_EQ(driver.calls, "check");
}

TEST_F(OnlineUpdate, FixedAddressAsksItsServerOnceAndThePublicOneTwice) {
  static constexpr Guid kConfigured{"5B446ED1-E30B-4FAA-871A-3654ECA36080"};
  EFI_IP4_CONFIG2_PROTOCOL config2{};
  // The interface is all zeros, so its presence on the card's handle is what counts; its function
  // pointers are null.
  machine.handles().Install(kConfigured, &config2, network.device());
  dns_answers = false;
  ASSERT_TRUE(OpenInternetRoute());
  ASSERT_TRUE(Connect("Fixed IP"));
  ASSERT_TRUE(TypeFixedAddresses());
  SavePicture("online_fixed_ip");
  ASSERT_TRUE(ClickText("OK"));
  ASSERT_TRUE(WaitFor("Connection Failed."));
  ASSERT_EQ(network.datagrams.size(), 3u);
  EXPECT_EQ(network.datagrams[0].to, (EFI_IPv4_ADDRESS{{10, 0, 0, 53}}));
  EXPECT_EQ(network.datagrams[0].from, kStation);
  EXPECT_EQ(network.datagrams[1].to, settings::kPublicDnsServer);
  EXPECT_EQ(network.datagrams[2].to, settings::kPublicDnsServer);
  // Each query waits at least 10 seconds for its answer before the next goes out, so the third
  // leaves no sooner than 20 seconds after the first.
  EXPECT_GE(network.datagrams[1].sent_ms - network.datagrams[0].sent_ms, 10'000u);
  EXPECT_GE(network.datagrams[2].sent_ms - network.datagrams[1].sent_ms, 10'000u);
  ASSERT_FALSE(network.routes.empty());
  EXPECT_EQ(network.routes[0].gateway, kRouter);
}

// How the first of two cards fails a fixed-address attempt.
enum class FirstCard { ResolvesNothing, RefusesTheConnection };

class FixedAddressOnTwoCards : public OnlineUpdate,
                               public testing::WithParamInterface<FirstCard> {};

TEST_P(FixedAddressOnTwoCards, GoesOnWithTheSecondCard) {
  static constexpr Guid kConfigured{"5B446ED1-E30B-4FAA-871A-3654ECA36080"};
  Network second{machine, 4};
  // The second card gets no lease, because the addresses come from the boxes, and its DNS peer is
  // set below.
  second.http_peer = network.http_peer;
  EFI_IP4_CONFIG2_PROTOCOL config2[2]{};
  machine.handles().Install(kConfigured, &config2[0], network.device());
  machine.handles().Install(kConfigured, &config2[1], second.device());
  dns_answers = GetParam() != FirstCard::ResolvesNothing;
  // Names still resolve in this case; the failure comes only when the client connects to the
  // server.
  if (GetParam() == FirstCard::RefusesTheConnection)
    network.connect_answer = Network::Answer::Refuse;
  std::vector<Network::Datagram> second_queries;
  // Records what the second card asks and turns the answers on first, so that the shared peer,
  // silent for the first card in ResolvesNothing, now replies.
  second.udp_peer = [&](const Network::Datagram& query) {
    second_queries.push_back(query);
    dns_answers = true;
    return network.udp_peer(query);
  };
  ASSERT_TRUE(OpenInternetRoute());
  ASSERT_TRUE(Connect("Fixed IP"));
  ASSERT_TRUE(TypeFixedAddresses());
  ASSERT_TRUE(ClickText("OK"));
  ASSERT_TRUE(WaitFor("New.zip"));
  // Silence costs the first card all three queries, one to the typed server and two to the public
  // one; a refused connection comes after a single answered query.
  EXPECT_EQ(network.datagrams.size(), GetParam() == FirstCard::ResolvesNothing ? 3u : 1u);
  EXPECT_TRUE(network.connections.empty());
  // The second card starts again with the server that the user gave.
  ASSERT_EQ(second_queries.size(), 1u);
  EXPECT_EQ(second_queries[0].to, (EFI_IPv4_ADDRESS{{10, 0, 0, 53}}));
  ASSERT_EQ(second.connections.size(), 1u);
  EXPECT_EQ(second.connections[0].station, kStation);
}

INSTANTIATE_TEST_SUITE_P(FirstCardFails, FixedAddressOnTwoCards,
                         testing::Values(FirstCard::ResolvesNothing,
                                         FirstCard::RefusesTheConnection));

TEST_F(OnlineUpdate, SwitchingTheNetworkOnAsksFirstAndThenRestarts) {
  EnableNetworkStack(0);
  ASSERT_TRUE(EnterSetup() && GoToTab("Tool") && Activate("Pexo Flash Utility"));
  ASSERT_TRUE(ClickText("via Internet") && ClickText("via Internet"));
  ASSERT_TRUE(Shows("enables the network-related items"));
  // Empties the list of writes, so the next call returns only what the answer No causes.
  machine.variables().TakeWrites();
  ASSERT_TRUE(ClickText("No"));
  EXPECT_TRUE(machine.variables().TakeWrites().empty());
  EXPECT_FALSE(machine.DidReset());

  // Without a whole Setup to write back, nothing is written and nothing restarts.
  const SetupVariable setup = StoredSetup();
  machine.variables().Set(platform::kVariableOf<SetupVariable>, platform::kStoredVariable,
                          Bytes(10));
  machine.variables().Delete(platform::kVariableOf<NetworkStackVariable>);
  ASSERT_TRUE(ClickText("via Internet"));
  ASSERT_TRUE(ClickText("Yes"));
  // Gives an unwanted write or restart time to happen before the checks that there was none.
  machine.RunFor(1000);
  EXPECT_TRUE(machine.variables().TakeWrites().empty());
  EXPECT_FALSE(machine.DidReset());

  machine.variables().Set(platform::kVariableOf<SetupVariable>, platform::kStoredVariable,
                          BytesOf(setup));
  machine.variables().TakeWrites();
  ASSERT_TRUE(ClickText("via Internet"));
  ASSERT_TRUE(Shows("enables the network-related items"));
  ASSERT_TRUE(ClickText("Yes"));
  ASSERT_TRUE(machine.RunUntilReset(2000));
  // A stack variable that was missing starts from zeros.
  EXPECT_EQ(machine.variables().Get(platform::kVariableOf<NetworkStackVariable>),
            Bytes({1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(machine.variables()
                .GetAs<NetworkStackVariable>(platform::kVariableOf<NetworkStackVariable>)
                ->enabled,
            1);
  EXPECT_EQ(StoredSetup().network_rom_policy, OptionRomPolicy::UefiFirst);
  EXPECT_EQ(machine.variables().GetAs<uint8_t>(frontend::kEnterPexoUpdate), 1);
}

}  // namespace

namespace {

TEST_F(OnlineUpdate, PppoeTakesTheLoginAndKeepsItOutOfTheLog) {
  ASSERT_TRUE(OpenInternetRoute());
  ASSERT_TRUE(Connect("PPPoE"));
  ASSERT_TRUE(Shows("Please enter your PPPoE account and password"));
  // Typed without a click, so the account box must have the focus when the page opens.
  machine.Type(u"subscriber");
  machine.Click(600, 325 + 46);  // The password box.
  machine.Type(u"Sesame-0pen");
  SavePicture("online_pppoe");
  EXPECT_FALSE(Shows("Sesame-0pen"));
  ASSERT_TRUE(ClickText("OK"));
  ASSERT_TRUE(WaitFor("Connection Failed."));
  // Searched after the attempt has failed, so what was logged while connecting is covered too.
  EXPECT_EQ(machine.log().find("Sesame-0pen"), std::string_view::npos);
  EXPECT_EQ(machine.log().find("subscriber"), std::string_view::npos);
  ASSERT_TRUE(ClickText("OK"));
  EXPECT_TRUE(Shows("Internet (Offline)"));
}

// A failing file call or allocation, at each place that the download and its copy reach: the
// download's result is told, and each stick keeps its old copy or gets the whole new one.
TEST_F(OnlineUpdate, EachFailureIsToldOrLeavesEachStickWithAWholeCopy) {
  const Bytes member = GoodCapsule();
  archive = HttpResponseText(Text(net_fixtures::ZipArchive("A.CAP", member)));
  ASSERT_TRUE(OpenInternetRoute());
  ASSERT_TRUE(Connect("DHCP"));
  ASSERT_TRUE(WaitFor("New.zip"));
  host::FileSystem* sticks[] = {&stick, &*std::next(machine.file_systems().begin())};
  // Open handles while the file is merely on offer; each round has to come back to this number, or
  // a fault path leaks a handle.
  const size_t open_before = stick.open_count() + sticks[1]->open_count();

  constexpr std::pair<host::Call, const char*> kFaultyCalls[] = {
      {host::Call::OpenVolume, "OpenVolume"},           {host::Call::OpenFile, "OpenFile"},
      {host::Call::DeleteFile, "DeleteFile"},           {host::Call::WriteFile, "WriteFile"},
      {host::Call::SetFilePosition, "SetFilePosition"}, {host::Call::GetFileInfo, "GetFileInfo"},
      {host::Call::SetFileInfo, "SetFileInfo"},         {host::Call::FlushFile, "FlushFile"},
      {host::Call::AllocatePool, "AllocatePool"}};
  size_t tried = 0;
  size_t failed_downloads = 0;
  const Bytes old{'o', 'l', 'd'};
  for (const bool with_old : {false, true}) {
    for (const auto& [call, call_name] : kFaultyCalls) {
      // Moves the fault one call further each round. If a download makes five WriteFile calls,
      // rounds 1 to 5 meet the fault, and round 6 does not and ends the loop after passing the
      // same checks.
      for (size_t nth = 1;; ++nth) {
        SCOPED_TRACE(testing::Message()
                     << call_name << " " << nth << (with_old ? " over old" : ""));
        // The previous round may have left either file on a stick, so both start again from the
        // same state.
        for (host::FileSystem* each : sticks) {
          with_old ? each->Write(u"\\A.CAP", old) : each->Remove(u"\\A.CAP");
        }
        machine.calls().Fail(call, EFI_DEVICE_ERROR, nth);
        ASSERT_TRUE(ClickText("OK"));
        const Outcome outcome = AwaitOutcome();
        // Asked before Restore, which takes the pending fault away; a fault that is still pending
        // was not reached.
        const bool reached = !machine.calls().WillFail(call);
        machine.calls().Restore(call);
        ASSERT_NE(outcome, Outcome::None);
        const bool downloaded = outcome != Outcome::DownloadFailed;
        EXPECT_TRUE(outcome == Outcome::Asked || reached) << "a fault was told where none was";
        EXPECT_TRUE(!copy_told || reached) << "a failed copy was told where nothing failed";
        bool copies_missing = false;
        for (host::FileSystem* each : sticks) {
          const std::optional<Bytes> copy = each->Read(u"\\A.CAP");
          copies_missing |= copy != member;
          // Old or new in full, where no file at all counts as old if there was none; a shortened
          // or empty file fails here.
          EXPECT_TRUE(copy == member || copy == (with_old ? std::optional(old) : std::nullopt));
          // When the delete itself fails, a draft or a backup may remain, so that call is exempt.
          if (call != host::Call::DeleteFile) {
            EXPECT_FALSE(each->Read(u"\\A.CAP.~new")) << "a draft stayed behind";
            EXPECT_FALSE(each->Read(u"\\A.CAP.~old")) << "a backup stayed behind";
          }
        }
        // A stick that holds no copy is named before the question; and only then.
        if (outcome == Outcome::Asked) {
          EXPECT_EQ(copy_told, copies_missing);
        }
        ASSERT_TRUE(ClickText(Dismissal(outcome)));
        // Asked and Refused both keep the connection, so one click returns to the offer; a failed
        // download needs Connect again.
        if (downloaded) {
          ASSERT_TRUE(ClickText("Internet (Online)"));
        } else {
          ++failed_downloads;
          ASSERT_TRUE(ClickText("Internet (Offline)"));
          ASSERT_TRUE(Connect("DHCP"));
        }
        ASSERT_TRUE(WaitFor("New.zip"));
        EXPECT_EQ(stick.open_count() + sticks[1]->open_count(), open_before);
        if (!reached) break;
        ++tried;
      }
    }
  }
  // At least one fault has to hit the download itself, or the failure branch above was not
  // exercised.
  EXPECT_GE(failed_downloads, 1U);
  RecordProperty("tried", static_cast<int>(tried));
  RecordProperty("failed_downloads", static_cast<int>(failed_downloads));
}

// The parameter says whether an old A.CAP lies on the sticks before the save.
class UpdatePowerCuts : public OnlineUpdate, public testing::WithParamInterface<bool> {};

// The copy on each stick, with the power cut after each change that it makes to either stick.
TEST_P(UpdatePowerCuts, AfterAnyChangeTheNextOpeningShowsEachCopyOldOrNew) {
  const Bytes member = GoodCapsule();
  archive = HttpResponseText(Text(net_fixtures::ZipArchive("A.CAP", member)));
  const StickSave save{.file = u"\\A.CAP",
                       .open =
                           [&, powered_on = false]() mutable {
                             if (!OpenInternetRoute()) return false;
                             // The first opening finds the network plugged in; SweepPowerCuts
                             // calls open again after a save in each round, and then the card has
                             // to be plugged in anew before Connect.
                             if (std::exchange(powered_on, true)) network.PlugIn();
                             return Connect("DHCP") && WaitFor("New.zip");
                           },
                       .save =
                           [&] {
                             // Click results are ignored, since the power may go at any of them;
                             // only a save that reached the question and came back to the offer
                             // counts as done.
                             ClickText("OK");
                             const Outcome outcome = AwaitOutcome();
                             const bool downloaded = outcome == Outcome::Asked;
                             ClickText(Dismissal(outcome));
                             // Goes back to the offer, because the sweep's next round starts a
                             // save without another open.
                             if (outcome != Outcome::DownloadFailed) {
                               ClickText("Internet (Online)");
                             } else {
                               ClickText("Internet (Offline)");
                               Connect("DHCP");
                             }
                             return WaitFor("New.zip") && downloaded;
                           },
                       .whole = [&](const Bytes& file) { return file == member; }};
  const std::optional<Bytes> old =
      GetParam() ? std::optional(Bytes{'o', 'l', 'd'}) : std::optional<Bytes>();
  SweepPowerCuts(machine, {&stick, &*std::next(machine.file_systems().begin())}, save, old);
}

INSTANTIATE_TEST_SUITE_P(Copy, UpdatePowerCuts, testing::Bool(),
                         [](const auto& test) { return test.param ? "OverAnOldFile" : "NewFile"; });

// A server that stalls, sending a byte every ten seconds: the percentage stands still, but the box
// counts what has come, so that it shows a download that lives.
TEST_F(OnlineUpdate, AStalledDownloadCountsTheBytesThatCome) {
  const Bytes capsule = GoodCapsule();
  const std::string response = HttpResponseText(Text(net_fixtures::ZipArchive("A.CAP", capsule)));
  // The body starts after the blank line; 4 is the length of the line ends that close the headers.
  const size_t head = response.find("\r\n\r\n") + 4;
  network.http_peer = [&](Network::Connection&, const std::string& request) {
    if (request.starts_with("GET "s + kIndexPath + " ")) return Network::Response{{index}};
    // One segment with the headers and 100 body bytes, then four of a single byte with 10 seconds
    // between them, so the count can pass through 101, 102 and 103 to 104.
    Network::Response reply{.segments = {response.substr(0, head + 100)}, .pause_ms = 10'000};
    for (size_t at = head + 100; at < head + 104; ++at)
      reply.segments.push_back(response.substr(at, 1));
    return reply;
  };
  ASSERT_TRUE(OpenInternetRoute());
  ASSERT_TRUE(Connect("DHCP"));
  ASSERT_TRUE(WaitFor("New.zip"));
  ASSERT_TRUE(ClickText("OK"));
  for (const char* count :
       {"100 bytes received", "101 bytes received", "102 bytes received", "103 bytes received"}) {
    // The limit of 30 seconds leaves room for the 10-second pause before each byte.
    EXPECT_TRUE(machine.RunUntil([&] { return bool{Shows(count)}; }, 30'000)) << count;
    EXPECT_TRUE(Shows("Downloading file from the internet..."));
  }
}

TEST_F(OnlineUpdate, TheDrawnPercentageFollowsTheDownload) {
  const Bytes capsule = GoodCapsule();
  const std::string response = HttpResponseText(Text(net_fixtures::ZipArchive("A.CAP", capsule)));
  // The archive arrives in 200 pieces, 5 ms apart: a second of transfer.
  constexpr size_t kPieces = 200;
  // Rounded up, so there are never more than 200 pieces: 1001 bytes give (1001 + 199) / 200 = 6
  // bytes each and 167 pieces.
  const size_t piece = (response.size() + kPieces - 1) / kPieces;
  network.http_peer = [&](Network::Connection&, const std::string& request) {
    if (request.starts_with("GET "s + kIndexPath + " ")) return Network::Response{{index}};
    Network::Response reply;
    for (size_t at = 0; at < response.size(); at += piece) {
      reply.segments.push_back(response.substr(at, piece));
    }
    return reply;
  };
  ASSERT_TRUE(OpenInternetRoute());
  ASSERT_TRUE(Connect("DHCP"));
  ASSERT_TRUE(WaitFor("New.zip"));
  ASSERT_TRUE(ClickText("OK"));

  // Each percentage that the box shows, with the share of the body received at that moment.
  std::vector<std::pair<int, uint64_t>> seen;
  bool titled = true;
  ASSERT_TRUE(machine.RunUntil(
      [&] {
        for (const std::string& text : VisibleTexts()) {
          int percent = 0;
          if (std::sscanf(text.c_str(), "Progress: %d%%", &percent) != 1) continue;
          const auto& progress = utilities::net::Progress();
          // Each new percentage is stored at the moment it first shows. 150 bytes of 400 give
          // 15000 / 400 = 37, rounded down; the expected length must not be zero here.
          if (seen.empty() || seen.back().first != percent) {
            seen.emplace_back(percent, progress.received * 100 / progress.expected);
            titled =
                titled && Shows("KESTO Network") && Shows("Downloading file from the internet...");
          }
        }
        return bool{Shows("Download successfully!")};
      },
      120'000));
  EXPECT_TRUE(titled);
  ASSERT_GE(seen.size(), 5u);
  for (size_t i = 0; i < seen.size(); ++i) {
    // Never ahead of the transfer, and at most a tenth of a second behind it.
    EXPECT_LE(seen[i].first, seen[i].second) << i;
    // The whole body takes 200 times 5 ms, or 1000 ms, so 100 ms of delay are 10 percentage
    // points.
    EXPECT_LE(seen[i].second, seen[i].first + 10u) << i;
    if (i > 0) {
      EXPECT_GT(seen[i].first, seen[i - 1].first) << i;
    }
  }
  // With a lag of at most 10 points, the last percentage drawn before the end has to reach 90.
  EXPECT_GE(seen.back().first, 90);
  EXPECT_FALSE(Shows("Progress: "));
}

// The mask has to put both ends in one subnet, with neither end on its first or last address; the
// gateway is the other end.
TEST(PointToPointLink, TheConcentratorIsTheNeighbourAndTheDefaultRoute) {
  using utilities::net::PointToPointSettings;
  struct Case {
    EFI_IPv4_ADDRESS own, peer, mask, gateway;
  };
  constexpr EFI_IPv4_ADDRESS kNone{};
  constexpr EFI_IPv4_ADDRESS kHost{{255, 255, 255, 255}};
  const Case cases[] = {
      {{{10, 0, 0, 5}}, {{10, 0, 0, 1}}, {{255, 255, 255, 248}}, {{10, 0, 0, 1}}},
      // Neighbours that would be a subnet's network and broadcast addresses need a wider one.
      {{{100, 64, 0, 2}}, {{100, 64, 0, 3}}, {{255, 255, 255, 248}}, {{100, 64, 0, 3}}},
      {{{192, 0, 2, 10}}, {{198, 51, 100, 1}}, {{248, 0, 0, 0}}, {{198, 51, 100, 1}}},
      // A concentrator that named no address, or the own one, leaves nothing to route through.
      {{{10, 0, 0, 5}}, kNone, kHost, kNone},
      {{{10, 0, 0, 5}}, {{10, 0, 0, 5}}, kHost, kNone},
  };
  for (const Case& c : cases) {
    const auto settings = PointToPointSettings(c.own, c.peer);
    EXPECT_EQ(settings.station, c.own);
    // The braces widen the octet to int, so a failure prints a number and not a character.
    EXPECT_EQ(settings.subnet_mask, c.mask) << int{c.peer.Addr[0]};
    EXPECT_EQ(settings.gateway, c.gateway) << int{c.peer.Addr[0]};
  }
}

}  // namespace
