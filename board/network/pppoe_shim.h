#pragma once

#include <optional>

#include "base/bytes.h"
#include "protocols/online_update.h"
#include "uefi/types.h"

// While the setup's PPPoE client has a session up (KestoPppoeData is active), the firmware's own
// IPv4 traffic goes inside it: the board wraps each card's simple network protocol, so that IPv4
// frames leave as PPPoE session frames to the access concentrator and come back unwrapped, and
// answers the stack's ARP requests itself, since PPP has no ARP.
namespace board {

// The session frame that carries an outgoing IPv4 frame (a whole Ethernet frame); nothing when it
// is not IPv4 or does not fit a session.
std::optional<Bytes> WrapInSession(const KestoPppoeData& session, ByteSpan frame);

// Turns a session frame of IPv4 from the concentrator, in place, into the IPv4 frame that it
// carries, and returns its new size; nothing when the frame is anything else.
std::optional<size_t> UnwrapFromSession(const KestoPppoeData& session, MutableByteSpan frame);

// The reply, as if from the concentrator, to an outgoing ARP request; nothing for other frames.
std::optional<Bytes> AnswerArp(const KestoPppoeData& session, ByteSpan frame);

// Wraps every card present. Started once its drivers are connected.
EFI_STATUS StartPppoeShim();

}  // namespace board
