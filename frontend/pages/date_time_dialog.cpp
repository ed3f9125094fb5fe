/*
 * Shows and sets the firmware's clock. The session's DateTimeDialog holds one EFI_TIME that the
 * six fields read and write through the tables of Field. Each tick reads the clock into it until
 * an edit starts; from then on it belongs to the user, and SaveDateTime() writes it back. A change
 * to one field can alter another, so the page is refreshed after each.
 */
#include "frontend/pages/date_time_dialog.h"

#include <algorithm>

#include "base/calendar.h"
#include "base/services.h"
#include "frontend/dialogs/confirm_dialog.h"
#include "frontend/parts.h"
#include "frontend/session/setup_session.h"
#include "frontend/tree/realisation.h"
#include "frontend/tree/shown_page.h"
#include "generated/image_ids.h"
#include "generated/string_ids.h"
#include "platform/text/format.h"

namespace frontend {
namespace {

// The years that can be stored, a span of one hundred. The year field lets more be typed, and
// SetClamped brings that into this range.
constexpr int kFirstYear = 1998;
constexpr int kLastYear = 2097;

struct DateTimeDialog {
  EFI_TIME time{};
  // Cleared when an edit starts, and set again by the next opening of the dialog.
  bool follows_clock = true;
  Ref<LayoutNode> page;
};

DateTimeDialog& State() { return InSession<DateTimeDialog>(); }

// Stands for the month's length as a field's maximum.
constexpr int kLastDay = -1;

struct Field {
  StringId label;
  // What may be typed; `set` narrows it further.
  int minimum;
  // kLastDay here is no number to compare with; FieldBox() puts the month's length in its place.
  int maximum;
  int (*get)(const EFI_TIME&);
  void (*set)(EFI_TIME&, int);
};

template <auto kMember>
int Get(const EFI_TIME& time) {
  return time.*kMember;
}

// Brings a value to the nearer end of the range: month 13 becomes 12, and 0 becomes 1. As the
// range fits the member, the narrowing assignment loses nothing.
template <auto kMember, int kLeast, int kMost>
void SetClamped(EFI_TIME& time, int value) {
  time.*kMember = std::clamp(value, kLeast, kMost);
}

// Sends a value outside the range to 0 and not to the nearer end: hour 24 becomes 0, and so does
// -1.
template <auto kMember, int kCount>
void SetWrapped(EFI_TIME& time, int value) {
  time.*kMember = value >= 0 && value < kCount ? value : 0;
}

// The day's 31 is only the widest limit; OnDateTimeField() then shortens the day to the month.
constexpr Field kDateFields[] = {
    {StringId::FieldMonth, 1, 12, Get<&EFI_TIME::Month>, SetClamped<&EFI_TIME::Month, 1, 12>},
    {StringId::FieldDay, 1, kLastDay, Get<&EFI_TIME::Day>, SetClamped<&EFI_TIME::Day, 1, 31>},
    {StringId::FieldYear, 1970, 2999, Get<&EFI_TIME::Year>,
     SetClamped<&EFI_TIME::Year, kFirstYear, kLastYear>},
};

constexpr Field kTimeFields[] = {
    {StringId::FieldHour, 0, 23, Get<&EFI_TIME::Hour>, SetWrapped<&EFI_TIME::Hour, 24>},
    {StringId::FieldMinute, 0, 59, Get<&EFI_TIME::Minute>, SetWrapped<&EFI_TIME::Minute, 60>},
    {StringId::FieldSecond, 0, 59, Get<&EFI_TIME::Second>, SetWrapped<&EFI_TIME::Second, 60>},
};

// Depends on the month and year being edited, so both must be up to date before it is called.
int MonthLength() { return DaysInMonth(State().time.Month, State().time.Year); }

// A clock that cannot be read can still be set.
void ReadClock() {
  EFI_TIME& time = State().time;
  if (!IsError(Runtime().GetTime(&time, nullptr))) return;
  // Clears whatever the failed call may have left. Month and day have no zero, so the dialog
  // starts at midnight on 1 January 1998.
  time = {};
  time.Year = kFirstYear;
  time.Month = time.Day = 1;
}

void OnDateTimeTick() {
  // Without this the next tick would overwrite what the user is entering.
  if (!State().follows_clock) return;
  ReadClock();
  RefreshNow(State().page.get());
}

void OnDateTimeField(const Field& field, uint64_t value) {
  EFI_TIME& time = State().time;
  // The field's value is a signed 16-bit number carried in 64 bits; the cast gives back the sign,
  // so 0xFFFF is -1 and not 65535.
  field.set(time, static_cast<int16_t>(value));
  // Comes after the setter, as a new month or year can shorten the month: the 31st becomes the
  // 30th when the month is set to 4, and 29 February 2024 becomes the 28th when the year is set to
  // 2023.
  time.Day = std::min<int>(time.Day, MonthLength());
  RefreshNow(State().page.get());
}

bool NoticeEditing(LayoutNode& /*field*/, gui::ItemEvent& event) {
  if (event.code == gui::ItemEventCode::EditStarted) State().follows_clock = false;
  return false;
}

void SaveDateTime() {
  const EFI_STATUS status = Runtime().SetTime(&State().time);
  if (IsError(status)) {
    ShowMessageBoxIdText(StringId::SaveFailed, platform::WideSPrint(u"%r", status));
  }
  ShowMainPage();
}

constexpr DialogShape kShape{.icon = ImageId::LargeCalendarIcon, .content_height = 208};
constexpr int kFieldWidth = 96;
// The pitch leaves 128 - 96 = 32 between two fields, which is the separator's place.
constexpr int kFieldPitch = 128;

Layout FieldBox(const Field& field) {
  // The handlers keep a reference to the field, so it must outlive the dialog, as the constant
  // tables do.
  return EditBox()
      .Size(kFieldWidth, 46)
      .Set({gui::PropertyId::TextSize, theme::kHeadingSize})
      .Set({gui::PropertyId::TextX, 0})
      .Set(kAlignCentre)
      .Set({gui::PropertyId::CommitOnChange, true})
      .List([&field] {
        // Worked out when the limits are asked for, so the day's maximum follows the month.
        const int maximum = field.maximum == kLastDay ? MonthLength() : field.maximum;
        return gui::NumberLimits{static_cast<uint64_t>(field.minimum),
                                 static_cast<uint64_t>(maximum), 1};
      })
      .Value(gui::ValueKind::Signed16,
             [&field] { return static_cast<uint64_t>(field.get(State().time)); })
      .OnNumber([&field](uint64_t value) { OnDateTimeField(field, value); })
      .OnEvent(NoticeEditing);
}

Layout FieldRow(std::span<const Field> fields, const char16_t* separator, int top) {
  // Three fields and the two gaps between them: 2 * 128 + 96 = 352.
  constexpr int kWidth = 2 * kFieldPitch + kFieldWidth;
  Layout row = Group().At((kShape.width - kWidth) / 2, top).Size(kWidth, 70);
  int x = 0;
  for (const Field& field : fields) {
    // Each separator stands in the gap before its field: for the second, at x = 128, it covers 96
    // to 128. The first field has none.
    row.Holding({
        Heading()
            .At(x + kFieldWidth - kFieldPitch, 31)
            .Width(kFieldPitch - kFieldWidth)
            .Set(kAlignCentre)
            .Text(std::u16string(separator))
            .OnlyIf(x != 0),
        Small().At(x, 0).Width(kFieldWidth).Set(kAlignCentre).Text(field.label),
        FieldBox(field).At(x, 22),
    });
    x += kFieldPitch;
  }
  return row;
}

Layout BuildDateTimeDialog() {
  constexpr int kTop = DialogShape::kContentTop;
  return Dialog(kShape, StringId::DateTimeTitle,
                {Paragraph()
                     .At(DialogShape::kContentLeft, kTop - 6)
                     .Size(kShape.content_width(), 48)
                     .TextColour(theme::kSecondaryText)
                     .Text(StringId::DateTimeHint),
                 FieldRow(kDateFields, u"/", kTop + 54), FieldRow(kTimeFields, u":", kTop + 136)},
                {PushButton(StringId::DateTimeSave, SaveDateTime),
                 PushButton(StringId::Cancel, ClosePage)})
      .OnTick(OnDateTimeTick);
}

}  // namespace

void OpenDateTimeDialog() {
  // Makes the fields follow the clock again and drops the page of the last opening. The clock is
  // read before the page is built, so the fields have values from the start.
  State() = {};
  ReadClock();
  State().page = BuildDateTimeDialog();
  ShowPage(*State().page);
}

}  // namespace frontend
