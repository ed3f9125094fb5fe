#include <map>

#include "base/services.h"
#include "frontend/boot_pages/front_page_order.h"
#include "tests/support/setup_fixture.h"

namespace {

using host::Variables;

// Which variable each SetVariable call named, and what became of it.
struct WriteLog {
  struct Entry {
    std::u16string name;
    Guid vendor;
    Bytes data;
    EFI_STATUS status;
  };

  static inline decltype(EFI_RUNTIME_SERVICES::SetVariable) passed_on = nullptr;
  static inline std::vector<Entry> entries;

  static EFI_STATUS EFIAPI SetVariable(const char16_t* name, const Guid* vendor,
                                       uint32_t attributes, size_t size, const void* data) {
    const EFI_STATUS status = passed_on(name, vendor, attributes, size, data);
    const auto* bytes = static_cast<const uint8_t*>(data);
    entries.push_back({name != nullptr ? name : u"", vendor != nullptr ? *vendor : Guid(),
                       bytes != nullptr ? Bytes(bytes, bytes + size) : Bytes(), status});
    return status;
  }

  // Again after each boot, which fills the service table afresh.
  static void Attach() {
    if (Runtime().SetVariable != SetVariable) passed_on = Runtime().SetVariable;
    Runtime().SetVariable = SetVariable;
    entries.clear();
  }

  static const Entry* Refused() {
    for (const Entry& entry : entries) {
      if (entry.status == EFI_DEVICE_ERROR) return &entry;
    }
    return nullptr;
  }
};

using Store = std::map<std::pair<std::u16string, Guid>, Variables::Variable>;

Store Snapshot(const Variables& variables) {
  Store store;
  for (const Variables::Variable& variable : variables.all()) {
    store[{variable.name, variable.vendor}] = variable;
  }
  return store;
}

void Apply(Store& store, const Variables::Variable& write) {
  if (write.data.empty()) {
    store.erase({write.name, write.vendor});
  } else {
    store[{write.name, write.vendor}] = write;
  }
}

void Load(Variables& variables, const Store& store) {
  const std::vector<Variables::Variable> present = variables.all();
  for (const Variables::Variable& variable : present) {
    variables.Delete({variable.name.c_str(), variable.vendor});
  }
  for (const auto& [key, variable] : store) {
    variables.Set({variable.name.c_str(), variable.vendor}, variable.attributes, variable.data);
  }
}

const Variables::Variable* Find(const Store& store, const std::pair<std::u16string, Guid>& key) {
  const auto found = store.find(key);
  return found != store.end() ? &found->second : nullptr;
}

bool SameValue(const Variables::Variable* a, const Variables::Variable* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return a->attributes == b->attributes && a->data == b->data;
}

// F10 and Ok on the review page, with Fast Boot (enabled at first) turned off.
class SaveFaults : public tests::SetupTest {
 protected:
  bool EnterAndChange() {
    if (!EnterSetup() || !GoToTab("Boot") || !Choose("Fast Boot", "Disabled")) return false;
    // The front page's buttons moved as well, so that the save has their order to write.
    const uint16_t moved[] = {9, 8, 7, 6, 5};
    frontend::SetFrontPageOrder(moved);
    WriteLog::Attach();
    return true;
  }

  // Records that a save may lose without failing: the change log, the hook's count of saves, and
  // the reference board's battery-backed bytes, which stand in for hardware.
  static bool MayBeLost(std::u16string_view name) {
    return name == u"BiosEventLog" || name == u"SetUpdateCountVar" || name == u"Cmos";
  }

  // Whether the save ended in the reset that follows a good one; otherwise it reported a failure.
  bool SaveFromReview() {
    machine.Press(SCAN_F10);
    EXPECT_TRUE(Shows("Ok"));
    machine.Press(host::kEnter);
    machine.RunUntil([this] { return machine.DidReset() || bool{Shows("Save Failed")}; });
    return machine.DidReset();
  }
};

// A refused write is told, and the user stays in setup with every change; a save that ends in the
// reset has stored every setting.
TEST_F(SaveFaults, EveryRefusedWriteIsToldAndOnlyAWholeSaveResets) {
  ASSERT_TRUE(EnterAndChange());
  const Store initial = Snapshot(machine.variables());
  size_t refused = 0;
  size_t redundant = 0;
  for (size_t nth = 1;; ++nth) {
    SCOPED_TRACE(nth);
    WriteLog::entries.clear();
    machine.calls().Fail(host::Call::SetVariable, EFI_DEVICE_ERROR, nth);
    const bool reset = SaveFromReview();
    const bool reached = !machine.calls().WillFail(host::Call::SetVariable);
    machine.calls().Restore(host::Call::SetVariable);
    if (!reached) {
      EXPECT_TRUE(reset);
      EXPECT_EQ(StoredSetup().fast_boot, 0);
      break;
    }
    ++refused;
    const WriteLog::Entry* write = WriteLog::Refused();
    ASSERT_NE(write, nullptr);
    const std::string name = tests::Utf8(write->name);
    if (reset) {
      // Good when the variable holds that value already.
      const Bytes stored = machine.variables().Get({write->name.c_str(), write->vendor});
      EXPECT_TRUE(stored == write->data || MayBeLost(write->name))
          << name << ": a refused write looked like a good save";
      EXPECT_EQ(StoredSetup().fast_boot, 0);
      ++redundant;
      Load(machine.variables(), initial);
      ASSERT_TRUE(EnterAndChange());
      continue;
    }
    EXPECT_TRUE(Shows("Save Failed")) << name;
    machine.Press(host::kEnter);
    ASSERT_TRUE(IsInSetup());
    ASSERT_TRUE(GoToTab("Boot"));
    EXPECT_EQ(ValueOf("Fast Boot"), "Disabled");
  }
  EXPECT_GE(refused - redundant, 2U);
  RecordProperty("refused_writes", static_cast<int>(refused));
  RecordProperty("redundant_writes", static_cast<int>(redundant));
}

// Without the memory it asks for, the save is told to have failed, or it stores all that a good
// save stores.
TEST_F(SaveFaults, AFailedAllocationIsToldOrHarmless) {
  ASSERT_TRUE(EnterAndChange());
  const Store initial = Snapshot(machine.variables());
  ASSERT_TRUE(SaveFromReview());
  const Store saved = Snapshot(machine.variables());
  const auto holds_the_save = [&] {
    const Store now = Snapshot(machine.variables());
    for (const auto& [key, variable] : saved) {
      const bool changed = !SameValue(&variable, Find(initial, key));
      if (changed && !MayBeLost(key.first) && !SameValue(&variable, Find(now, key))) {
        ADD_FAILURE() << tests::Utf8(key.first) << " was not stored";
        return false;
      }
    }
    return true;
  };
  Load(machine.variables(), initial);
  ASSERT_TRUE(EnterAndChange());

  size_t failed = 0;
  size_t told = 0;
  for (size_t nth = 1;; ++nth) {
    SCOPED_TRACE(nth);
    machine.calls().Fail(host::Call::AllocatePool, EFI_OUT_OF_RESOURCES, nth);
    const bool reset = SaveFromReview();
    const bool reached = !machine.calls().WillFail(host::Call::AllocatePool);
    machine.calls().Restore(host::Call::AllocatePool);
    if (reset) {
      EXPECT_TRUE(holds_the_save()) << "a failure looked like a good save";
      if (!reached) break;
      ++failed;
      Load(machine.variables(), initial);
      ASSERT_TRUE(EnterAndChange());
      continue;
    }
    ASSERT_TRUE(reached) << "a save failed where nothing failed";
    ++failed;
    ++told;
    EXPECT_TRUE(Shows("Save Failed"));
    machine.Press(host::kEnter);
    ASSERT_TRUE(IsInSetup());
  }
  RecordProperty("failed_allocations", static_cast<int>(failed));
  RecordProperty("told", static_cast<int>(told));
}

// The power goes after each write of a save: the machine comes back into setup, and every variable
// holds what it held before the save or what the save wrote last, never a value in between.
TEST_F(SaveFaults, APowerCutAfterAnyWriteLeavesOldOrNewValuesAndABootableMachine) {
  ASSERT_TRUE(EnterAndChange());
  const Store before = Snapshot(machine.variables());
  machine.variables().TakeWrites();
  ASSERT_TRUE(SaveFromReview());
  const std::vector<Variables::Variable> writes = machine.variables().TakeWrites();
  const Store after = Snapshot(machine.variables());
  ASSERT_GE(writes.size(), 2U);

  Store cut = before;
  for (size_t written = 1; written < writes.size(); ++written) {
    SCOPED_TRACE(tests::Utf8(writes[written - 1].name));
    Apply(cut, writes[written - 1]);
    for (const auto& [key, variable] : cut) {
      EXPECT_TRUE(SameValue(&variable, Find(before, key)) || SameValue(&variable, Find(after, key)))
          << tests::Utf8(key.first) << " is torn after " << written << " writes";
    }
    Load(machine.variables(), cut);
    ASSERT_TRUE(EnterSetup());
    ASSERT_TRUE(GoToTab("Boot"));
    EXPECT_NE(ValueOf("Fast Boot"), "");
  }
  RecordProperty("writes", static_cast<int>(writes.size()));
}

}  // namespace
