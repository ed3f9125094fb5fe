// Reads the boot options during POST as the boot menu lists them, and says each entry's name.

#include "boot/options/boot_entries.h"
#include "boot/options/enumeration.h"
#include "tests/support/borrowed_setup.h"
#include "tests/support/post_task.h"

namespace {

void Run() {
  tests::Say(u"entered %r", tests::EnterBorrowedSetup());
  tests::Say(u"enumerated %r", boot::EnumerateLoadOptions());
  for (size_t i = 0; i < boot::CountBootEntries(); ++i) {
    tests::Say(u"entry [%s]", boot::GetBootEntryName(i).value_or(u""));
  }
  tests::Say(u"entries listed");
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE) { return tests::RunDuringPost<Run>(); }
