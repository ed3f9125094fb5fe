#include "textui/links.h"

#include "base/resident.h"

namespace textui {
namespace {

struct Links {
  std::unique_ptr<BrowserHost> host;
};

}  // namespace

void SetBrowserHost(std::unique_ptr<BrowserHost> host) { Resident<Links>().host = std::move(host); }

BrowserHost& Host() { return *Resident<Links>().host; }

}  // namespace textui
