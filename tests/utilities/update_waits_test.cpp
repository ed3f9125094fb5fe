/*
 * Runs online updates against a simulated network whose lease, name server and web server can be
 * slowed or stalled, and checks how the waits end. The tests wrap the fixture's normal peers with
 * their own, so a request can queue a key or get a stalled answer before normal service goes on.
 * Times come from the machine's simulated scheduler, so minutes of waiting can be checked against
 * exact bounds.
 */
#include "tests/utilities/online_update_fixture.h"
#include "utilities/net/http_instance.h"

namespace {

using namespace tests;
using host::Network;
using net_fixtures::HttpResponseText;

// Turns milliseconds into the scheduler's unit: 500 ms become 500,000.
constexpr uint64_t kMicroseconds = 1000;

// The header of a body that never comes whole: a piece of it arrives every `pause_ms`.
Network::Response Trickle(uint64_t pause_ms, size_t pieces) {
  Network::Response response{{"HTTP/1.1 200 OK\r\nContent-Length: 60000\r\n\r\n"}};
  // The header stays as the first segment and the pieces follow it. A hundred pieces make 20,000
  // of the 60,000 bytes promised, so the body stays incomplete.
  response.segments.resize(pieces + 1, std::string(200, 'x'));
  response.pause_ms = pause_ms;
  return response;
}

TEST_F(OnlineUpdate, KeysTypedWhileItWaitsAnswerNothing) {
  const Bytes capsule = GoodCapsule();
  archive = HttpResponseText(Text(net_fixtures::ZipArchive("A.CAP", capsule)));
  // Enter, again and again: while DHCP runs, with each request that the server answers, and
  // while the downloaded capsule is checked.
  const auto serve = network.http_peer;
  network.http_peer = [&](Network::Connection& connection, const std::string& request) {
    machine.keyboard().Queue(host::kEnter);
    return serve(connection, request);
  };
  driver.while_checking = [&] { machine.keyboard().Queue(host::kEnter); };
  // And with every frame until the one that shows the question awaited, that one included.
  const char* awaited = nullptr;
  machine.display().on_draw = [&] {
    if (awaited == nullptr) return;
    machine.keyboard().Queue(host::kEnter);
    if (Shows(awaited)) awaited = nullptr;
  };
  ASSERT_TRUE(OpenInternetRoute());
  ASSERT_TRUE(Connect("DHCP"));
  awaited = "Do you want to download this file";
  for (uint64_t ms = 100; ms < 1500; ms += 300) machine.keyboard().QueueAfter(ms, host::kEnter);

  ASSERT_TRUE(WaitFor("New.zip"));
  // Extra time, so that an Enter still waiting in the queue would have its effect before the
  // checks.
  machine.RunFor(3000);
  EXPECT_TRUE(Shows("Do you want to download this file"));
  ASSERT_EQ(network.connections.size(), 1u);
  // One request means the index alone; a stray Enter on the question would have added the
  // archive's.
  EXPECT_EQ(network.connections[0].requests.size(), 1u) << "the download began unasked";

  awaited = "Do you really want to update BIOS?";
  ASSERT_TRUE(ClickText("OK"));
  ASSERT_TRUE(WaitFor("Do you really want to update BIOS?"));
  // Cleared by the drawing hook, which shows that an Enter was queued in the very frame that drew
  // the question.
  EXPECT_EQ(awaited, nullptr);
  machine.RunFor(3000);
  EXPECT_EQ(driver.calls, "check") << "the flash began unasked";
  EXPECT_TRUE(Shows("Do you really want to update BIOS?"));
  // Pressed after the question has stood for a while, this key does answer it and starts the
  // flash.
  machine.Press(host::kEnter);
  ASSERT_TRUE(WaitFor("Update successfully!"));
  EXPECT_EQ(driver.calls, "checkflash");
}

TEST_F(OnlineUpdate, KeysTypedWhileTheConnectionFailsLeaveItsMessage) {
  // The server offers, and declines at the end.
  network.lease->delay_ms = 8000;
  network.lease->binds = false;
  ASSERT_TRUE(OpenInternetRoute());
  ASSERT_TRUE(Connect("DHCP"));
  // The last of these keys comes at 6600 ms, before the server's answer at 8000, so they all fall
  // into the wait.
  for (uint64_t ms = 100; ms < 7000; ms += 500) machine.keyboard().QueueAfter(ms, host::kEnter);
  ASSERT_TRUE(WaitFor("Connection Failed."));
  machine.RunFor(1000);
  EXPECT_TRUE(Shows("Connection Failed."));
}

// Where the user gives up, and what the server does meanwhile.
enum class Step { Dhcp, Dns, Index, Download };
// Indexed by the enum's value, so the order has to match Step.
constexpr const char* kStepNames[] = {"Dhcp", "Dns", "Index", "Download"};

class GivingUp : public OnlineUpdate, public testing::WithParamInterface<Step> {
 protected:
  void PressEscSoon() {
    machine.keyboard().QueueAfter(500, SCAN_ESC);
    // Notes when the key will arrive, not when it was queued, so the delay measured later starts
    // with the Esc itself.
    esc_at = machine.scheduler().now() + 500 * kMicroseconds;
  }

  // Zero until an Esc is queued, which the wait for the message uses to tell that the stall was
  // reached.
  uint64_t esc_at = 0;
};

TEST_P(GivingUp, EscEndsTheWaitAtOnceWithNothingWrittenAndTheNextTryWorks) {
  const Step step = GetParam();
  const Bytes capsule = GoodCapsule();
  archive = HttpResponseText(Text(net_fixtures::ZipArchive("A.CAP", capsule)));
  const auto serve = network.http_peer;
  const auto answer = network.udp_peer;
  // A copy of the lease taken before the delay goes in, to put back for the second try.
  const Network::Lease lease = *network.lease;
  bool stall = true;
  // A server that is slow to answer, but within every limit of its own.
  if (step == Step::Dhcp) network.lease->delay_ms = 9000;
  network.udp_peer = [&](const Network::Datagram& query) -> std::optional<Bytes> {
    if (step != Step::Dns || !stall) return answer(query);
    PressEscSoon();
    return std::nullopt;
  };
  network.http_peer = [&](Network::Connection& connection, const std::string& request) {
    const bool index = request.starts_with(std::string("GET ") + kIndexPath);
    // Requests other than the index count as the download, so each step stalls just its own fetch.
    if (stall && ((step == Step::Index && index) || (step == Step::Download && !index))) {
      PressEscSoon();
      return Trickle(15'000, 100);
    }
    return serve(connection, request);
  };
  ASSERT_TRUE(OpenInternetRoute());
  ASSERT_TRUE(Connect("DHCP"));
  // No peer of this test sees the DHCP exchange, so the Esc is queued from here once the
  // connection has begun.
  if (step == Step::Dhcp) {
    SavePicture("online_waiting");
    PressEscSoon();
  }
  if (step == Step::Download) {
    ASSERT_TRUE(WaitFor("New.zip"));
    ASSERT_TRUE(ClickText("OK"));
  }
  const bool connected = step == Step::Index || step == Step::Download;
  const char* message = connected ? "File not found!" : "Connection Failed.";
  ASSERT_TRUE(machine.RunUntil([&] { return esc_at != 0 && bool{Shows(message)}; }));
  // The pieces come 15 s apart, so ending within one second shows that the wait did not sit until
  // the next one.
  EXPECT_LE(machine.scheduler().now() - esc_at, 1000 * kMicroseconds);
  EXPECT_FALSE(stick.Read(u"\\A.CAP"));
  EXPECT_EQ(network.pending_tokens(), 0u);
  if (connected) {
    ASSERT_EQ(network.connections.size(), 1u);
    EXPECT_EQ(network.connections[0].end, Network::End::Reset) << "the server was not told";
  }
  if (step == Step::Dns) {
    EXPECT_EQ(network.datagrams.size(), 1u) << "asked again after Esc";
  }

  // The peers read this flag by reference, so from here they serve normally without being replaced
  // again.
  stall = false;
  network.lease = lease;
  ASSERT_TRUE(ClickText("OK"));
  ASSERT_TRUE(ClickText("Internet (Offline)"));
  ASSERT_TRUE(Connect("DHCP"));
  ASSERT_TRUE(WaitFor("New.zip"));
  ASSERT_TRUE(ClickText("OK"));
  ASSERT_TRUE(WaitFor("Download successfully!"));
  EXPECT_EQ(stick.Read(u"\\A.CAP"), capsule);
}

INSTANTIATE_TEST_SUITE_P(Steps, GivingUp,
                         testing::Values(Step::Dhcp, Step::Dns, Step::Index, Step::Download),
                         [](const auto& test) { return std::string(kStepNames[int(test.param)]); });

// A server that sends 200 bytes every 15 s never falls silent for long, and yet each fetch ends
// within its bound, the index's and the archive's.
TEST_F(OnlineUpdate, ATricklingServerEndsEachFetchWithinItsBound) {
  using utilities::net::kArchiveFetchBound;
  using utilities::net::kIndexFetchBound;
  archive = HttpResponseText(Text(net_fixtures::ZipArchive("A.CAP", GoodCapsule())));
  const auto serve = network.http_peer;
  bool trickle_index = true;
  uint64_t asked_at = 0;
  network.http_peer = [&](Network::Connection& connection, const std::string& request) {
    const bool index = request.starts_with(std::string("GET ") + kIndexPath);
    if (index && !trickle_index) return serve(connection, request);
    // The clock starts at the request that trickles. In the archive round the index is served
    // normally and does not set it.
    asked_at = machine.scheduler().now();
    return Trickle(15'000, 100);  // 25 minutes of it.
  };
  struct Case {
    bool index;
    uint64_t bound_ms;
  };
  ASSERT_TRUE(OpenInternetRoute());
  // The bounds count units of 100 ns, as UEFI timers do, so dividing by 10,000 gives milliseconds.
  for (const Case& c :
       {Case{true, kIndexFetchBound / 10'000}, Case{false, kArchiveFetchBound / 10'000}}) {
    SCOPED_TRACE(c.index ? "index" : "archive");
    trickle_index = c.index;
    if (!c.index) {
      ASSERT_TRUE(ClickText("Internet (Offline)"));
    }
    ASSERT_TRUE(Connect("DHCP"));
    if (!c.index) {
      ASSERT_TRUE(WaitFor("New.zip"));
      ASSERT_TRUE(ClickText("OK"));
    }
    ASSERT_TRUE(
        machine.RunUntil([&] { return bool{Shows("File not found!")}; }, c.bound_ms + 5000));
    const uint64_t took_ms = (machine.scheduler().now() - asked_at) / kMicroseconds;
    // The lower limit matters too: a fetch that ended much earlier would have failed for some
    // other reason than its bound.
    EXPECT_GE(took_ms, c.bound_ms - 1000);
    EXPECT_LE(took_ms, c.bound_ms + 1000);
    EXPECT_FALSE(stick.Read(u"\\A.CAP"));
    ASSERT_TRUE(ClickText("OK"));
  }
}

}  // namespace
