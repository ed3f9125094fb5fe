#include "engine/browser/driver_health.h"

#include "board/health/drive_cache.h"
#include "engine/hii/strings.h"
#include "engine/storage/question_storage.h"
#include "generated/forms/drive_cache.h"
#include "generated/string_ids.h"
#include "tests/engine/values_fixture.h"

namespace engine {
namespace {

using DriverHealthTest = tests::ValuesTest;
using Texts = std::vector<std::u16string>;

TEST_F(DriverHealthTest, BoardsCacheDriveIsRepairedConfiguredAndRestarted) {
  ASSERT_EQ(board::StartDriveCache(), EFI_SUCCESS);
  EnterSetup();
  EXPECT_EQ(GetDriverHealthLine(0), u"Drive Cache Driver     Failed");
  EXPECT_EQ(GetDriverHealthLine(1), std::nullopt);
  ASSERT_EQ(RebuildDriverHealthList(0), EFI_SUCCESS);
  EXPECT_EQ(*GetQuestionNumber(EngineVariable::DriverHealthControllerCount, 0, 8), 2);
  EXPECT_EQ(GetControllerHealthLine(0), u"Cache Controller     Healthy");
  EXPECT_EQ(GetControllerHealthLine(1), u"Cache Drive     Repair Required");

  ControlRecord link = Question(tests::sample::QuestionId::Go);
  RunDriverHealthAction(link, 1);
  EXPECT_EQ(boxes.shown, Texts{u"Driver Health: Choose a mode for the cache.\n"});
  const Ref<PageRecord> form = *GetPageRecord(link.destination_page);
  EXPECT_EQ(form->form_set.guid, forms::drive_cache::kFormSetGuid);
  EXPECT_EQ(form->parent, link.page);
  EXPECT_FALSE(form->flags.not_top_level);

  SetQuestionNumber(form->controls[0].variable, 0, 1, 2);
  ASSERT_EQ(WriteBackPageValues(form->index), EFI_SUCCESS);
  EXPECT_EQ(GetControllerHealthLine(1), u"Cache Drive     Reboot Required");
  boxes.answer = kChoiceCancel;
  RunDriverHealthAction(link, 1);
  EXPECT_FALSE(firmware.DidReset());
  boxes.answer = kChoiceOk;
  RunDriverHealthAction(link, 1);
  EXPECT_EQ(boxes.shown.back(), u"Driver Health: Proceed with Sytem Reboot");
  EXPECT_EQ(firmware.reset_type(), EfiResetCold);
}

// Manages one handle, has no names, and gives twenty messages.
struct NamelessDriver : EFI_DRIVER_HEALTH_PROTOCOL {
  static EFI_STATUS EFIAPI Ask(Self* self, EFI_HANDLE controller, EFI_HANDLE child,
                               EFI_DRIVER_HEALTH_STATUS* status,
                               EFI_DRIVER_HEALTH_HII_MESSAGE** messages, EFI_HII_HANDLE* /*form*/) {
    const auto& driver = *static_cast<NamelessDriver*>(self);
    if (child != nullptr || (controller != nullptr && controller != driver.managed)) {
      return EFI_UNSUPPORTED;
    }
    *status = driver.health;
    if (messages == nullptr) return EFI_SUCCESS;
    std::vector<EFI_DRIVER_HEALTH_HII_MESSAGE> list(20, {OwnStrings(), Raw(StringId::Ok), 0});
    list.emplace_back();
    *messages = reinterpret_cast<EFI_DRIVER_HEALTH_HII_MESSAGE*>(
        PoolBuffer::CopyOf(ElementBytes(list))->Release());
    return EFI_SUCCESS;
  }

  EFI_HANDLE managed;
  EFI_DRIVER_HEALTH_STATUS health;
};

TEST_F(DriverHealthTest, NamelessDriverIsShownByItsHandles) {
  NamelessDriver nameless{
      {NamelessDriver::Ask, nullptr}, firmware.image(), EfiDriverHealthStatusFailed};
  const auto installed = InstalledProtocol::Install<EFI_DRIVER_HEALTH_PROTOCOL>(nullptr, &nameless);
  ControlRecord link;
  RebuildDriverHealthList(0);
  EXPECT_TRUE(GetDriverHealthLine(0)->starts_with(u"Driver At Handle "));
  EXPECT_TRUE(GetControllerHealthLine(0)->ends_with(u" Child 0     Failed"));
  RunDriverHealthAction(link, 0);
  ASSERT_EQ(boxes.shown.size(), 1);
  EXPECT_EQ(std::count(boxes.shown[0].begin(), boxes.shown[0].end(), u'\n'), 15);

  nameless.health = EfiDriverHealthStatusReconnectRequired;
  GetControllerHealthLine(0);
  RunDriverHealthAction(link, 0);
  EXPECT_EQ(firmware.calls().Count(host::Call::DisconnectController), 1);
  EXPECT_EQ(firmware.calls().Count(host::Call::ConnectController), 1);

  nameless.health = static_cast<EFI_DRIVER_HEALTH_STATUS>(1000);
  EXPECT_TRUE(GetControllerHealthLine(0)->ends_with(u" Child 0"));
  RunDriverHealthAction(link, 0);
  RunDriverHealthAction(link, 1);
  EXPECT_EQ(boxes.shown.size(), 2);
}

}  // namespace
}  // namespace engine
