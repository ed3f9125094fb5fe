#include "frontend/session/setup_session.h"

#include <vector>

#include "base/resident.h"

namespace frontend {
namespace {

struct SetupSession {
  struct Member {
    const void* tag;
    session_detail::Owner object;
  };

  ~SetupSession() { End(); }

  void End() {
    // A destructor may still ask for older members, or even make new ones.
    while (!members.empty()) {
      const Member newest = std::move(members.back());
      members.pop_back();
    }
  }

  std::vector<Member> members;
};

}  // namespace

void* session_detail::Find(const void* tag) {
  for (const SetupSession::Member& member : Resident<SetupSession>().members) {
    if (member.tag == tag) return member.object.get();
  }
  return nullptr;
}

void* session_detail::Keep(const void* tag, Owner object) {
  std::vector<SetupSession::Member>& members = Resident<SetupSession>().members;
  members.push_back({tag, std::move(object)});
  return members.back().object.get();
}

void EndSetupSession() { Resident<SetupSession>().End(); }

}  // namespace frontend
