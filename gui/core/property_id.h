#pragma once

#include <cstdint>

namespace gui {

// The settings of all widget classes. A class ignores the ids that it does not know.
enum class PropertyId : uint32_t {
  // Place and size, in pixels.
  X = 301,
  Y = 302,
  Width = 303,
  Height = 304,
  MarginX = 322,
  MarginY = 323,
  AutoHeight = 330,
  AutoWidth = 331,
  AutoSize = 332,

  // Flags of the widget's layer.
  Alpha = 329,  // 0 to 255.
  Focusable = 335,
  FocusMarkTracking = 366,
  BoxFill = 393,
  BoxOutline = 394,
  BoxGlow = 395,
  KeyRedirect = 409,

  // The shape of the box.
  CornerRadius = 410,
  BoxInset = 411,

  // Text.
  Font = 309,  // The GUID of a font file.
  TextSize = 310,
  TextX = 333,
  TextRightInset = 334,
  // Labels, edit boxes, combo boxes and date controls align the text within its view ...
  TextVerticalAlignment = 312,
  TextHorizontalAlignment = 328,
  // ... while buttons and tree nodes take the same ids, crosswise, for their title's layer.
  TitleHorizontalAlignment = TextVerticalAlignment,
  TitleVerticalAlignment = TextHorizontalAlignment,

  // Colours by look. 0 keeps the colour in force.
  TextColour = 305,
  TextColourFocused = 314,
  TextColourDisabled = 315,
  TextColourHover = 316,
  TextColourHoverFocused = 317,
  TextColourSelected = 1024,
  Background = 306,
  BackgroundFocused = 336,
  BackgroundDisabled = 339,
  BackgroundHover = 337,
  BackgroundHoverFocused = 338,
  OutlineColour = 1000,
  OutlineColourFocused = 1001,
  OutlineColourDisabled = 1002,
  OutlineColourHover = 1003,
  OutlineColourHoverFocused = 1004,
  FillColour = 1005,
  FillColourFocused = 1006,
  FillColourDisabled = 1007,
  FillColourHover = 1008,
  FillColourHoverFocused = 1009,

  // Pictures by look: the GUID of a firmware file, or the GUID of a package and an id in it.
  ImageFile = 313,
  ImageFileFocused = 324,
  ImageFileHover = 326,
  ImageFileHoverFocused = 327,
  ImagePackage = 367,
  ImagePackageFocused = 368,
  ImagePackageHover = 370,
  ImagePackageHoverFocused = 371,
  ImageId = 372,
  ImageIdFocused = 373,
  ImageIdHover = 375,
  ImageIdHoverFocused = 376,
  IconPackage = 377,
  IconPackageFocused = 378,
  IconPackageHover = 379,
  IconPackageHoverFocused = 380,
  IconPackageDisabled = 381,
  IconId = 382,
  IconIdFocused = 383,
  IconIdHover = 384,
  IconIdHoverFocused = 385,
  IconIdDisabled = 386,

  // Layout metrics, which containers scale themselves.
  Orientation = 340,  // 0 vertical, 1 horizontal.
  ExtraCrossSize = 341,
  StartX = 342,
  StartY = 343,
  SpacingX = 344,
  SpacingY = 345,
  ListStart = 346,
  ListSpacing = 347,

  // Containers.
  NavigationMode = 353,
  TickPeriod = 354,  // In timer ticks.
  ActivateItemOnFocus = 388,
  NoWrap = 400,
  Clip = 405,
  RowMode = 407,
  OrderId = 412,  // Of a reorderable list's item: the id that it stands for in the bound order.

  // Labels and edit boxes.
  CommitOnChange = 355,
  FixedHeight = 402,
  LabelX = 403,
  LabelY = 404,

  // Buttons.
  TitleAreaAutoSize = 349,
  IconSize = 350,
  ButtonWidth = 351,
  IconPlacement = 352,
  ActivateOnFocus = 392,
  TitleBackground = 396,
  TitleBackgroundHighlighted = 397,
  ActivateWhenNotFocusable = 399,
  ReportHover = 401,
  TitleAutoHeight = 406,
  MarkerImageId = 604,
  MarkerImageIdHover = 605,

  // Tree nodes.
  Expandable = 348,
  ExpandedIconId = 599,
  CollapsedIconId = 600,
  SpareIconId = 601,
  ActionIconId = 602,
  ActionIconIdHover = 603,

  // Graphs and charts.
  FanTable = 361,
  ChartWidth = 362,
  ChartHeight = 363,
  PlotX = 364,
  PlotY = 365,
  GraphStyle = 387,
  CurveColour = 389,

  // Two-option selectors and switches: a picture for each value in each look.
  SwitchTexts = 398,
  OnFile = 501,
  OffFile = 502,
  OnFileFocused = 507,
  OffFileFocused = 508,
  OnFileDisabled = 503,
  OffFileDisabled = 504,
  OnFileHover = 505,
  OffFileHover = 506,
  OnFileHoverFocused = 509,
  OffFileHoverFocused = 510,
  OnPackage = 539,
  OffPackage = 540,
  OnPackageFocused = 547,
  OffPackageFocused = 548,
  OnPackageDisabled = 541,
  OffPackageDisabled = 542,
  OnPackageHover = 543,
  OffPackageHover = 544,
  OnPackageHoverFocused = 545,
  OffPackageHoverFocused = 546,
  OnImageId = 549,
  OffImageId = 550,
  OnImageIdFocused = 557,
  OffImageIdFocused = 558,
  OnImageIdDisabled = 551,
  OffImageIdDisabled = 552,
  OnImageIdHover = 555,
  OffImageIdHover = 556,
  OnImageIdHoverFocused = 553,
  OffImageIdHoverFocused = 554,

  // Option lists and combo boxes.
  ListAutoSize = 390,
  KeepInside = 391,
  CancelOnOutsidePress = 408,
  DropButtonHeight = 512,
  DropButtonWidth = 513,
  ListTextColour = 1010,
  ListBackground = 1011,
  ListTextColourFocused = 1012,
  ListBackgroundFocused = 1013,
  ListTextColourHover = 1014,
  ListBackgroundHover = 1015,
  ItemTextColour = 1016,
  ItemBackground = 1017,
  ItemTextColourFocused = 1018,
  ItemBackgroundFocused = 1019,
  ItemTextColourHover = 1020,
  ItemBackgroundHover = 1021,
  ItemTextColourHoverFocused = 1022,
  ItemBackgroundHoverFocused = 1023,

  // The edit pop-ups of date and time controls.
  FieldWidth = 527,
  FieldHeight = 528,
  UpButtonFile = 519,
  UpButtonFileHover = 521,
  UpButtonFileFocused = 522,
  UpButtonPackage = 565,
  UpButtonPackageHover = 567,
  UpButtonPackageFocused = 568,
  UpButtonImageId = 582,
  UpButtonImageIdHover = 584,
  UpButtonImageIdFocused = 585,
  DownButtonFile = 523,
  DownButtonFileHover = 525,
  DownButtonFileFocused = 526,
  DownButtonPackage = 569,
  DownButtonPackageHover = 571,
  DownButtonPackageFocused = 573,
  DownButtonImageId = 586,
  DownButtonImageIdHover = 588,
  DownButtonImageIdFocused = 589,
  SetButtonFile = 529,
  SetButtonFileHover = 531,
  SetButtonFileFocused = 532,
  SetButtonPackage = 574,
  SetButtonPackageHover = 576,
  SetButtonPackageFocused = 577,
  SetButtonImageId = 590,
  SetButtonImageIdHover = 592,
  SetButtonImageIdFocused = 593,
  CancelButtonFile = 533,
  CancelButtonFileHover = 535,
  CancelButtonFileFocused = 536,
  CancelButtonPackage = 578,
  CancelButtonPackageHover = 580,
  CancelButtonPackageFocused = 581,
  CancelButtonImageId = 594,
  CancelButtonImageIdHover = 596,
  CancelButtonImageIdFocused = 597,

  // Dial gauges. Angles are in degrees.
  DialFile = 514,
  FirstNeedleFile = 515,
  SecondNeedleFile = 516,
  StartAngle = 517,
  EndAngle = 518,
  DialPackage = 559,
  FirstNeedlePackage = 560,
  SecondNeedlePackage = 561,
  DialImageId = 562,
  FirstNeedleImageId = 563,
  SecondNeedleImageId = 564,

  // For themes: each overrides what a class would otherwise draw in a fixed size or colour.
  LineThickness = 2000,  // Separators, graphs and charts.
  KnobColour = 2001,     // A two-option selector without pictures marks the chosen half.
  DropDownFill = 2002,   // The box of a combo box's list.
  DropDownOutline = 2003,
  BarColour = 2004,         // The filled part of a value bar.
  SavedCurveColour = 2005,  // Fan curve charts.
  EditedCurveColour = 2006,
};

}  // namespace gui
