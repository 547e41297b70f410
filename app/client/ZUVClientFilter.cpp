// The table page's filter: a band of one measured value, kept inside or outside it,
// tested on every shown device with "and" or "or". Its state lives in the client's
// settings block; the controls show it and write it back.
//
// Built on its own: the track bars' header and the grid's cannot meet in one unit.
#include <algorithm>
#include <limits>

#include "app/client/ClientControls.h"
#include "app/client/ZUVClient.h"
#include "controls/ZEVButton.h"
#include "controls/ZEVGroupBox.h"
#include "controls/ZEVRadioGroup.h"
#include "controls/ZEVTrackBar.h"
#include "controls/base/ZEVDrawEdge.h"
#include "grid/editors/VivIdov.h"
#include "platform/gfx/Bitmap.h"
#include "platform/ui/Images.h"
#include "platform/ui/controls/Labels.h"

namespace {

// Left edges of the two bound pictures: the band's brackets swap for "outside".
constexpr Integer FilterPictureLeft = 196, FilterPictureRight = 256;
// Each bound's label, spin edit and track bar stand in an etched frame, the lower bound's
// above the upper's; the radio groups are as high as the two, the pictures and the
// buttons stand in the middle.
constexpr int FilterFrameLeft = 300, FilterFrameWidth = 233, FilterFrameHeight = 55;
// Index 0 is the lower bound's frame, index 1 the upper's. The first ends at 14 + 55 = 69, two
// pixels above the second, which ends at 71 + 55 = 126, level with the bottom of the radio groups
// at 14 + 112. A change to one height has to be carried to the others.
constexpr int FilterFrameTop[] = {14, 71};
constexpr int FilterGroupTop = 14, FilterGroupHeight = 112, FilterPictureTop = 36, FilterButtonTop = 80;

TZEVRadioGroup* MakeFilterGroup(TZUVClient_Form* Form, TWinControl* Parent, const char* Name, const char* Caption,
                                std::initializer_list<const char*> Items, int Left, int Width) {
    auto* group = MakeClientControl<TZEVRadioGroup>(Form, Parent, Name, Left, FilterGroupTop, Width, FilterGroupHeight);
    group->SetCaption(Caption);
    TStringList items;
    for (const char* item : Items) items.Add(item);
    group->SetItems(&items);
    // Item 0 is only a starting choice: ShowTableFilterState later selects the item from the
    // settings block. The groups get their OnChange handlers after this, so the selection made
    // here writes nothing to the block.
    group->SetItemIndex(0);
    return group;
}

// A bracket of the band: "[" for the lower bound, "]" for the upper.
void DrawBoundPicture(TImage* Image, bool Lower) {
    TBitmap* bitmap = Image->Picture()->Bitmap();
    bitmap->SetWidth(Image->Width());
    bitmap->SetHeight(Image->Height());
    TCanvas* c = bitmap->Canvas();
    c->Brush()->SetColor(clBtnFace);
    c->FillRect({0, 0, Image->Width(), Image->Height()});
    c->Pen()->SetColor(clNavy);
    c->Pen()->SetWidth(3);
    // For a 40 by 36 image the lower bracket has its upright at x = 4 with feet reaching right to
    // 12, and the upper one has it at 40 - 5 = 35 with feet reaching left to 27. Both run from y =
    // 3 to y = 32, which leaves room for the three pixel pen.
    const int x = Lower ? 4 : Image->Width() - 5, inward = Lower ? 8 : -8;
    c->MoveTo(x + inward, 3);
    c->LineTo(x, 3);
    c->LineTo(x, Image->Height() - 4);
    c->LineTo(x + inward, Image->Height() - 4);
}

}  // namespace

void TZUVClient_Form::CreateTableControls(TWinControl* Page) {
    // ShowTableFilterState tests only this pointer before it uses the other filter controls, so
    // once it is set the rest must be created before that method can run. The height is 14 + 112 +
    // 8 = 134, the groups plus a margin below them.
    TableFilter_ZEVGroupBox = MakeClientControl<TZEVGroupBox>(this, Page, "TableFilter_ZEVGroupBox", 0, 0, 760,
                                                              FilterGroupTop + FilterGroupHeight + 8);
    TableFilter_ZEVGroupBox->SetCaption("Фильтр");
    TableFilter_ZEVGroupBox->SetAlign(alTop);
    TWinControl* box = TableFilter_ZEVGroupBox;

    // The order of the captions matters: the change handlers and ShowTableFilterState translate
    // item positions into stored values, so swapping two items here would reverse the meaning of
    // saved settings.
    TableFilterZUVParSel_ZEVRadioGroup =
        MakeFilterGroup(this, box, "TableFilterZUVParSel_ZEVRadioGroup", "Параметр", {"RH, %", "T, град.C"}, 6, 90);
    TableFilterDevsLogic_ZEVRadioGroup =
        MakeFilterGroup(this, box, "TableFilterDevsLogic_ZEVRadioGroup", "Устройства", {"И", "ИЛИ"}, 100, 90);
    TableFilterDownBound_Image =
        MakeClientControl<TImage>(this, box, "TableFilterDownBound_Image", FilterPictureLeft, FilterPictureTop, 40, 36);
    TableFilterUpBound_Image =
        MakeClientControl<TImage>(this, box, "TableFilterUpBound_Image", FilterPictureRight, FilterPictureTop, 40, 36);
    DrawBoundPicture(TableFilterDownBound_Image, true);
    DrawBoundPicture(TableFilterUpBound_Image, false);

    // Everything in a frame is placed relative to its corner, so moving a frame moves its
    // contents. The track bars span 300 + 78 = 378 to 528, inside the frame's right edge at 533,
    // and the last radio group begins at 539.
    const int x = FilterFrameLeft, down = FilterFrameTop[0], up = FilterFrameTop[1];
    TableFilterDownBound_ZEVDrawEdge = MakeClientControl<TZEVDrawEdge>(this, box, "TableFilterDownBound_ZEVDrawEdge", x,
                                                                       down, FilterFrameWidth, FilterFrameHeight);
    TableFilterUpBound_ZEVDrawEdge = MakeClientControl<TZEVDrawEdge>(this, box, "TableFilterUpBound_ZEVDrawEdge", x, up,
                                                                     FilterFrameWidth, FilterFrameHeight);
    TableFilterDownBound_Label =
        MakeClientControl<TLabel>(this, box, "TableFilterDownBound_Label", x + 8, down + 6, 64, 16);
    TableFilterDownBound_Label->SetCaption("Нижняя");
    TableFilterUpBound_Label = MakeClientControl<TLabel>(this, box, "TableFilterUpBound_Label", x + 8, up + 6, 64, 16);
    TableFilterUpBound_Label->SetCaption("Верхняя");
    TableFilterDownBound_VivIdovEdit =
        MakeClientControl<TVivIdovEdit>(this, box, "TableFilterDownBound_VivIdovEdit", x + 8, down + 25, 64, 22);
    TableFilterUpBound_VivIdovEdit =
        MakeClientControl<TVivIdovEdit>(this, box, "TableFilterUpBound_VivIdovEdit", x + 8, up + 25, 64, 22);
    TableFilterDownBound_ZEVTrackBar =
        MakeClientControl<TZEVTrackBar>(this, box, "TableFilterDownBound_ZEVTrackBar", x + 78, down + 10, 150, 36);
    TableFilterUpBound_ZEVTrackBar =
        MakeClientControl<TZEVTrackBar>(this, box, "TableFilterUpBound_ZEVTrackBar", x + 78, up + 10, 150, 36);
    for (TVivIdovEdit* edit : {TableFilterDownBound_VivIdovEdit, TableFilterUpBound_VivIdovEdit}) {
        edit->SetSpinType(sptNormal);
        // Bounds can be negative, down to -50 for temperature and -1000 in the KvrFamily mode.
        edit->SetSigned(true);
    }
    TableFilterLogic_ZEVRadioGroup = MakeFilterGroup(this, box, "TableFilterLogic_ZEVRadioGroup", "Значения",
                                                     {"В диапазоне", "Вне диапазона"}, 539, 120);
    TableFilterSwOn_ZEVButton =
        MakeClientControl<TZEVButton>(this, box, "TableFilterSwOn_ZEVButton", 200, FilterButtonTop, 44, 24);
    TableFilterSwOn_ZEVButton->SetCaption("Вкл.");
    TableFilterSwOff_ZEVButton =
        MakeClientControl<TZEVButton>(this, box, "TableFilterSwOff_ZEVButton", 248, FilterButtonTop, 44, 24);
    TableFilterSwOff_ZEVButton->SetCaption("Выкл.");

    // Handlers are attached only after all the filter controls exist, because each one ends up in
    // ShowTableFilterState, which touches the whole set.
    TableFilterUpBound_ZEVTrackBar->OnChange = [this](TObject* S) { TableFilterUpBound_ZEVTrackBarChange(S); };
    TableFilterDownBound_ZEVTrackBar->OnChange = [this](TObject* S) { TableFilterDownBound_ZEVTrackBarChange(S); };
    TableFilterUpBound_VivIdovEdit->OnChange = [this](TObject* S) { TableFilterUpBound_VivIdovEditChange(S); };
    TableFilterDownBound_VivIdovEdit->OnChange = [this](TObject* S) { TableFilterDownBound_VivIdovEditChange(S); };
    TableFilterSwOn_ZEVButton->OnClick = [this](TObject* S) { TableFilterSwOn_ZEVButtonClick(S); };
    TableFilterSwOff_ZEVButton->OnClick = [this](TObject* S) { TableFilterSwOff_ZEVButtonClick(S); };
    TableFilterZUVParSel_ZEVRadioGroup->OnChange = [this](TObject* S, Integer I) {
        TableFilterZUVParSel_ZEVRadioGroupChange(S, I);
    };
    TableFilterDevsLogic_ZEVRadioGroup->OnChange = [this](TObject* S, Integer I) {
        TableFilterDevsLogic_ZEVRadioGroupChange(S, I);
    };
    TableFilterLogic_ZEVRadioGroup->OnChange = [this](TObject* S, Integer I) {
        TableFilterLogic_ZEVRadioGroupChange(S, I);
    };

    HookClientTableEvents();
}

// ---- the controls write the block

void TZUVClient_Form::TableFilterUpBound_ZEVTrackBarChange(TObject*) {
    // While ShowTableFilterState fills the controls, their change events must not write back: the
    // block would be altered halfway through its own display. The same test guards the other three
    // bound handlers.
    if (FShowingTableFilter) return;
    ZUVClientSettings.TableFilterUpBound = TableFilterUpBound_ZEVTrackBar->Position();
    // Passing true names the upper bound as the one just edited, so if the two cross, the lower
    // one gives way.
    ShowTableFilterState(ZUVClientSettings, true);
}

void TZUVClient_Form::TableFilterDownBound_ZEVTrackBarChange(TObject*) {
    if (FShowingTableFilter) return;
    ZUVClientSettings.TableFilterDownBound = TableFilterDownBound_ZEVTrackBar->Position();
    ShowTableFilterState(ZUVClientSettings, false);
}

void TZUVClient_Form::TableFilterUpBound_VivIdovEditChange(TObject*) {
    if (FShowingTableFilter) return;
    const Integer value = TableFilterUpBound_VivIdovEdit->GetValue();
    if (value == std::numeric_limits<Integer>::min()) return;  // no number typed yet
    // The typed number is stored unchecked; the call below clamps it and puts the result back into
    // the edit, so 250 becomes 100 when the range ends at 100.
    ZUVClientSettings.TableFilterUpBound = value;
    ShowTableFilterState(ZUVClientSettings, true);
}

void TZUVClient_Form::TableFilterDownBound_VivIdovEditChange(TObject*) {
    if (FShowingTableFilter) return;
    const Integer value = TableFilterDownBound_VivIdovEdit->GetValue();
    // The smallest Integer stands for an edit without a number. Let through, it would be clamped
    // to the range's minimum and replace what the user is still typing.
    if (value == std::numeric_limits<Integer>::min()) return;
    ZUVClientSettings.TableFilterDownBound = value;
    ShowTableFilterState(ZUVClientSettings, false);
}

void TZUVClient_Form::TableFilterSwOn_ZEVButtonClick(TObject*) {
    // The flag goes into the block before the controls are refreshed and the archive is replayed,
    // so both steps run with the new state. With no archive loaded only the setting and the
    // controls change.
    ZUVClientSettings.TableFilterOn = 1;
    ShowTableFilterState(ZUVClientSettings, false);
    if (ClientArchive != nullptr) ReplayClientArchive(*ClientArchive);
}

void TZUVClient_Form::TableFilterSwOff_ZEVButtonClick(TObject*) {
    // Only the flag is cleared: the bounds and choices stay in the block, and outside polling the
    // controls become editable again with the same values.
    ZUVClientSettings.TableFilterOn = 0;
    ShowTableFilterState(ZUVClientSettings, false);
    if (ClientArchive != nullptr) ReplayClientArchive(*ClientArchive);
}

void TZUVClient_Form::TableFilterZUVParSel_ZEVRadioGroupChange(TObject*, Integer ButtonIndex) {
    // The stored value is the reverse of the position: the first item, RH, is 1 and anything else
    // is 0. The choice also moves the range, so a lower bound of -20 set for temperature becomes 0
    // on switching to RH.
    ZUVClientSettings.TableFilterParSel = ButtonIndex == 0 ? 1 : 0;
    ShowTableFilterState(ZUVClientSettings, false);
}

void TZUVClient_Form::TableFilterDevsLogic_ZEVRadioGroupChange(TObject*, Integer ButtonIndex) {
    // Reversed in the same way: "И" is stored as 1, "ИЛИ" as 0.
    ZUVClientSettings.TableFilterDevsLogic = ButtonIndex == 0 ? 1 : 0;
    ShowTableFilterState(ZUVClientSettings, false);
}

void TZUVClient_Form::TableFilterLogic_ZEVRadioGroupChange(TObject*, Integer ButtonIndex) {
    // Unlike the other two groups, the position is stored as it is, 0 for inside the band and 1
    // for outside. The floor at 0 keeps a negative index from wrapping in the Byte, where -1 would
    // turn into 255.
    ZUVClientSettings.TableFilterLogic = static_cast<Byte>(std::max(0, ButtonIndex));
    ShowTableFilterState(ZUVClientSettings, false);
}

// ---- the block shows in the controls

void TZUVClient_Form::ShowTableFilterState(TZUVClientSettings& Block, bool UpperEdited) {
    // Brings the block into a consistent state and then shows it, so the block itself may change:
    // its limits are recomputed and its bounds corrected. Setting controls can raise their change
    // events, and the flag stops those from entering here again. A return added further down must
    // clear the flag first, or the bound handlers would ignore later edits.
    if (TableFilter_ZEVGroupBox == nullptr || FShowingTableFilter) return;
    FShowingTableFilter = true;
    TableFilterZUVParSel_ZEVRadioGroup->SetItemIndex(Block.TableFilterParSel == 1 ? 0 : 1);
    TableFilterDevsLogic_ZEVRadioGroup->SetItemIndex(Block.TableFilterDevsLogic == 1 ? 0 : 1);
    TableFilterLogic_ZEVRadioGroup->SetItemIndex(Block.TableFilterLogic);
    // Inside the band the pictures read "[ ]", with the lower bracket at 196 and the upper at 256.
    // Outside it they trade places and read "] [".
    const bool outside = Block.TableFilterLogic == 1;
    TableFilterDownBound_Image->SetLeft(outside ? FilterPictureRight : FilterPictureLeft);
    TableFilterUpBound_Image->SetLeft(outside ? FilterPictureLeft : FilterPictureRight);

    // During polling the whole filter is locked, including both switches, whatever the block says.
    if (ClientPolling) {
        EnableTableFilterControls(Block, false);
        TableFilterSwOn_ZEVButton->SetEnabled(false);
        TableFilterSwOff_ZEVButton->SetEnabled(false);
    } else {
        // A filter that is on cannot be edited; it has to be switched off first. Just one of the
        // two switches is enabled at a time, the one that would change the state.
        EnableTableFilterControls(Block, Block.TableFilterOn != 1);
        TableFilterSwOff_ZEVButton->SetEnabled(Block.TableFilterOn == 1);
        TableFilterSwOn_ZEVButton->SetEnabled(Block.TableFilterOn != 1);
    }

    // The limits follow from the mode and the chosen parameter, so they are worked out anew on
    // each call, before the bounds are clamped to them. In the KvrFamily mode the parameter choice
    // has no effect on the range.
    if (Block.ClientMode == KvrFamily) {
        Block.TableFilterMax = 1000;
        Block.TableFilterMin = -1000;
    } else {
        Block.TableFilterMax = 100;
        Block.TableFilterMin = Block.TableFilterParSel == 1 ? 0 : -50;
    }
    const Integer maximum = Block.TableFilterMax, minimum = Block.TableFilterMin;
    Block.TableFilterUpBound = std::clamp(Block.TableFilterUpBound, minimum, maximum);
    Block.TableFilterDownBound = std::clamp(Block.TableFilterDownBound, minimum, maximum);
    // Both bounds are already within the limits, so copying one onto the other cannot leave the
    // range. With a lower bound of 45, an upper one edited to 30 pulls the lower down to 30; if
    // instead the lower was edited to 45 over an upper of 30, the upper rises to 45. Callers that
    // edited neither bound pass false, so there the lower one wins.
    if (Block.TableFilterUpBound < Block.TableFilterDownBound) {
        if (UpperEdited) Block.TableFilterDownBound = Block.TableFilterUpBound;
        else Block.TableFilterUpBound = Block.TableFilterDownBound;
    }

    const std::pair<TVivIdovEdit*, Integer> edits[] = {{TableFilterUpBound_VivIdovEdit, Block.TableFilterUpBound},
                                                        {TableFilterDownBound_VivIdovEdit, Block.TableFilterDownBound}};
    // The limits go in ahead of the value, so a corrected bound is not set against the range of
    // the previous parameter or mode.
    for (auto [edit, bound] : edits) {
        edit->SetMinValue(minimum);
        edit->SetMaxValue(maximum);
        edit->SetValue(bound);
    }
    const std::pair<TZEVTrackBar*, Integer> bars[] = {{TableFilterUpBound_ZEVTrackBar, Block.TableFilterUpBound},
                                                       {TableFilterDownBound_ZEVTrackBar, Block.TableFilterDownBound}};
    for (auto [bar, bound] : bars) {
        bar->SetMaxValue(maximum);
        bar->SetMinValue(minimum);
        bar->SetPosition(bound);
        // One tick for each tenth of the range: 10 for RH, 15 for temperature from -50 to 100, and
        // 200 in the KvrFamily mode.
        bar->SetTickGap((maximum - minimum) / 10);
    }
    FShowingTableFilter = false;
}

void TZUVClient_Form::EnableTableFilterControls(const TZUVClientSettings& Block, bool Editable) {
    // Editable is only the upper limit of what gets enabled. The parameter choice also stays
    // locked in the KvrFamily mode, and the device logic needs more than one device in the poll
    // list, since "and" and "or" give the same answer for a single one.
    TableFilterZUVParSel_ZEVRadioGroup->SetEnabled(Editable && Block.ClientMode != KvrFamily);
    TableFilterDevsLogic_ZEVRadioGroup->SetEnabled(Editable && PollListCount > 1);
    TableFilterLogic_ZEVRadioGroup->SetEnabled(Editable);
    // The list type is spelled out because the controls are of different classes, from which the
    // loop could not deduce a common element type.
    for (TControl* control : std::initializer_list<TControl*>{
             TableFilterUpBound_VivIdovEdit, TableFilterDownBound_VivIdovEdit, TableFilterUpBound_Image,
             TableFilterDownBound_Image, TableFilterUpBound_Label, TableFilterDownBound_Label})
        control->SetEnabled(Editable);
    // The track bars are hidden instead of greyed; the edits beside them stay visible and still
    // show the bounds.
    TableFilterUpBound_ZEVTrackBar->SetVisible(Editable);
    TableFilterDownBound_ZEVTrackBar->SetVisible(Editable);
}
