// The client's two charts: one line series per device on each, their vertical scales,
// the horizontal range shared by both charts and shown in the date and time edits, the
// point marks and their thinning, the set-point bands behind the series, the 3-D view
// and the legends.
#include <algorithm>
#include <limits>
#include <optional>

#include "app/Main.h"
#include "app/WaitProgress.h"
#include "app/client/ClientControls.h"
#include "app/client/ZUVClient.h"
#include "charts/Chart.h"
#include "charts/Series.h"
#include "controls/ZEVButton.h"
#include "controls/ZEVCheckBox.h"
#include "controls/ZEVGroupBox.h"
#include "controls/ZEVRadioGroup.h"
#include "grid/editors/VivIdov.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Application.h"
#include "platform/ui/controls/CheckBoxes.h"
#include "platform/ui/controls/CheckListBox.h"
#include "platform/ui/controls/Labels.h"
#include "platform/ui/controls/Panels.h"
#include "platform/win/MessageBoxes.h"

namespace {

// Captions of the wait box in Marks_ZEVRadioGroupChange: the first while marks are measured, the
// second while the two charts are painted.
const char* const MarksMeasuredText = "Просмотрено меток";
const char* const ChartsDrawnText = "Нарисовано графиков";

constexpr Integer ClientChartStripHeight = 36;
constexpr Integer ClientScalePanelWidth = 64;
// Masks for a sample's Status byte, 8 for humidity and 32 for temperature: a status of 40 has both
// set, so SetpointBands draws on both charts.
constexpr Byte HumidityRegulationBit = 1 << 3;
constexpr Byte TemperatureRegulationBit = 1 << 5;

// The limits of a catalogue row as the vertical scale takes them; the catalogue's own
// values when the row is not there.
struct TClientScaleLimits {
    // Max comes before Min, and the braced initialisers below rely on that order: {100, 0} is a
    // scale from 0 to 100.
    Integer Max, Min;
};

// Falls back when there is no main form, when the row has a negative slot, or when the slot holds
// no Float limits. The main form is tested first, so callers may pass an empty row without one.
TClientScaleLimits CatalogueScaleLimits(const TNamedRow& Row, TClientScaleLimits Fallback) {
    if (Main_Form == nullptr || Row.Slot < 0) return Fallback;
    const TParameterSlot& slot = Main_Form->ParameterSlots[Row.Slot];
    if (!slot.Float) return Fallback;
    // The scale edits hold whole numbers, so a fraction is cut toward zero: 99.9 becomes 99 and
    // -49.5 becomes -49.
    return {static_cast<Integer>(slot.Float->Max), static_cast<Integer>(slot.Float->Min)};
}

TVivIdovEdit* MakeChartEdit(TZUVClient_Form* Form, TWinControl* Parent, const char* Name, TVivIdovType Kind,
                            int Left, int Top, int Width) {
    auto* edit = MakeClientControl<TVivIdovEdit>(Form, Parent, Name);
    edit->SetSpinType(Kind);
    // Only the number edits get a sign and a range, since a scale may run below zero, as the
    // temperature fallback of -50 does. Date and time edits keep the limits of their own kind.
    if (Kind == sptNormal) {
        edit->SetSigned(true);
        edit->SetMinValue(-100000);
        edit->SetMaxValue(100000);
    }
    edit->SetBounds(Left, Top, Width, 22);
    return edit;
}

void SetChartsOrthogonal(std::initializer_list<TChart*> Charts, bool Value) {
    for (TChart* chart : Charts) chart->View3DOptions()->SetOrthogonal(Value);
}

}  // namespace

// Gives the step between drawn marks. With 100 visible points, a widest mark of 60 and a chart
// width of 800, 13 marks fit, 100 / 13 is 7, and 7 * 15 / 10 makes every 10th mark drawn. Zero
// means that no width is known, and ThinMarks then leaves the series' setting alone.
Integer TZUVClient_Form::MarksDrawEvery(Integer Visible, Integer Widest, Integer ChartWidth) {
    if (Widest <= 0) return 0;
    // A mark wider than the chart still leaves one mark per chart width.
    const Integer n = std::max(1, ChartWidth / Widest);
    // Everything fits, so each mark is drawn. A visible count of zero also ends here, as n is at
    // least 1.
    if (n >= Visible) return 1;
    // The half added on top leaves gaps between neighbouring marks. Visible exceeds n here, so the
    // quotient is at least 1 and the result never drops to 0. The 64-bit product keeps the
    // multiplication by 15 from overflowing.
    return Integer(Int64(Visible / n) * 15 / 10);
}

// ---- construction

void TZUVClient_Form::CreateChartControls(TWinControl* Page) {
    ChartPage_Panel = MakeClientControl<TPanel>(this, Page, "ChartPage_Panel");
    ChartPage_Panel->SetBevelOuter(TBevelCut::bvNone);
    ChartPage_Panel->SetAlign(alClient);

    // Builds one chart with its scale column at the left. The chart and its two limit edits are
    // handed back through the reference parameters, while the panel is returned so that the caller
    // can choose its alignment.
    auto chartPanel = [this](const char* Name, const char* ChartName, const char* ScaleName, TChart*& Chart,
                             TVivIdovEdit*& MaxEdit, const char* MaxName, TVivIdovEdit*& MinEdit, const char* MinName) {
        auto* panel = MakeClientControl<TPanel>(this, ChartPage_Panel, Name);
        panel->SetBevelOuter(TBevelCut::bvNone);
        auto* scale = MakeClientControl<TPanel>(this, panel, ScaleName);
        scale->SetBevelOuter(TBevelCut::bvNone);
        scale->SetWidth(ClientScalePanelWidth);
        scale->SetAlign(alLeft);
        MaxEdit = MakeChartEdit(this, scale, MaxName, sptNormal, 4, 4, ClientScalePanelWidth - 8);
        MinEdit = MakeChartEdit(this, scale, MinName, sptNormal, 4, 30, ClientScalePanelWidth - 8);
        Chart = MakeClientControl<TChart>(this, panel, ChartName);
        Chart->SetAlign(alClient);
        Chart->SetColor(clWhite);
        // Flat until the user asks for 3-D, then seen from the angles the scroll bars start at.
        Chart->SetView3D(false);
        Chart->View3DOptions()->SetRotation(345);
        Chart->View3DOptions()->SetElevation(345);
        Chart->View3DOptions()->SetPerspective(0);
        return panel;
    };
    RH_Panel = chartPanel("RH_Panel", "RH_Chart", "RHScale_Panel", RH_Chart, RHGraphMaxVal_VivIdovEdit,
                          "RHGraphMaxVal_VivIdovEdit", RHGraphMinVal_VivIdovEdit, "RHGraphMinVal_VivIdovEdit");
    // The height of 330 only holds until FormResize shares out the page.
    RH_Panel->SetBounds(0, 0, 600, 330);
    RH_Panel->SetAlign(alTop);

    ChartControl_Panel = MakeClientControl<TPanel>(this, ChartPage_Panel, "ChartControl_Panel");
    // The top of 400 lies below the humidity panel's 330, so the two top-aligned panels stack in
    // this order, and the temperature panel takes what remains.
    ChartControl_Panel->SetBounds(0, 400, 600, ClientChartStripHeight);
    ChartControl_Panel->SetAlign(alTop);
    ResetGraph_Button = MakeClientControl<TZEVButton>(this, ChartControl_Panel, "ResetGraph_Button");
    ResetGraph_Button->SetCaption("Сброс");
    ResetGraph_Button->SetBounds(4, 6, 60, 24);
    ResetGraph_Button->OnClick = [this](TObject* Sender) { ResetGraph_ButtonClick(Sender); };
    HorizAxis_Automatic_ZEVCheckBox = MakeClientControl<TZEVCheckBox>(this, ChartControl_Panel,
                                                                      "HorizAxis_Automatic_ZEVCheckBox");
    HorizAxis_Automatic_ZEVCheckBox->SetCaption("Автомасштаб времени");
    HorizAxis_Automatic_ZEVCheckBox->SetBounds(72, 8, 150, 20);
    HorizAxis_Automatic_ZEVCheckBox->OnClick = [this](TObject* Sender) { HorizAxis_Automatic_ZEVCheckBoxClick(Sender); };
    // The two events do different work: the click handler switches the axes and the flag, the
    // change handler only enables or disables the time edits.
    HorizAxis_Automatic_ZEVCheckBox->OnChange = [this](TObject* Sender) {
        HorizAxis_Automatic_ZEVCheckBoxChange(Sender);
    };
    auto* from = MakeClientControl<TLabel>(this, ChartControl_Panel, "Begin_Label");
    from->SetCaption("с");
    from->SetBounds(230, 10, 12, 16);
    BeginDate_VivIdovEdit = MakeChartEdit(this, ChartControl_Panel, "BeginDate_VivIdovEdit", sptDate, 244, 6, 96);
    BeginTime_VivIdovEdit = MakeChartEdit(this, ChartControl_Panel, "BeginTime_VivIdovEdit", sptTime, 342, 6, 80);
    auto* to = MakeClientControl<TLabel>(this, ChartControl_Panel, "End_Label");
    to->SetCaption("по");
    to->SetBounds(430, 10, 18, 16);
    EndDate_VivIdovEdit = MakeChartEdit(this, ChartControl_Panel, "EndDate_VivIdovEdit", sptDate, 450, 6, 96);
    EndTime_VivIdovEdit = MakeChartEdit(this, ChartControl_Panel, "EndTime_VivIdovEdit", sptTime, 548, 6, 80);

    TC_Panel = chartPanel("TC_Panel", "TC_Chart", "TCScale_Panel", TC_Chart, TCGraphMaxVal_VivIdovEdit,
                          "TCGraphMaxVal_VivIdovEdit", TCGraphMinVal_VivIdovEdit, "TCGraphMinVal_VivIdovEdit");
    TC_Panel->SetAlign(alClient);

    // The handlers are attached after all the edits and charts exist, so setting up the edits
    // cannot call them. From here on a change of a scale edit walks the series of every slot, so
    // CreateClientSeries must have run before one happens.
    RHGraphMaxVal_VivIdovEdit->OnChange = [this](TObject* Sender) { RHGraphMaxVal_VivIdovEditChange(Sender); };
    RHGraphMinVal_VivIdovEdit->OnChange = [this](TObject* Sender) { RHGraphMinVal_VivIdovEditChange(Sender); };
    TCGraphMaxVal_VivIdovEdit->OnChange = [this](TObject* Sender) { TCGraphMaxVal_VivIdovEditChange(Sender); };
    TCGraphMinVal_VivIdovEdit->OnChange = [this](TObject* Sender) { TCGraphMinVal_VivIdovEditChange(Sender); };
    BeginDate_VivIdovEdit->OnChange = [this](TObject* Sender) { BeginDate_VivIdovEditChange(Sender); };
    BeginTime_VivIdovEdit->OnChange = [this](TObject* Sender) { BeginTime_VivIdovEditChange(Sender); };
    EndDate_VivIdovEdit->OnChange = [this](TObject* Sender) { EndDate_VivIdovEditChange(Sender); };
    EndTime_VivIdovEdit->OnChange = [this](TObject* Sender) { EndTime_VivIdovEditChange(Sender); };

    RH_Chart->OnZoom = [this](TObject* Sender) { RH_ChartZoom(Sender); };
    RH_Chart->OnScroll = [this](TObject* Sender) { RH_ChartScroll(Sender); };
    TC_Chart->OnZoom = [this](TObject* Sender) { TC_ChartZoom(Sender); };
    TC_Chart->OnScroll = [this](TObject* Sender) { TC_ChartScroll(Sender); };
    // This hook runs within each paint of a chart, which is how the mark thinning and the
    // set-point lines follow every zoom, resize and new point.
    RH_Chart->OnBeforeDrawSeries = [this](TObject* Sender) { RH_ChartBeforeDrawSeries(Sender); };
    TC_Chart->OnBeforeDrawSeries = [this](TObject* Sender) { TC_ChartBeforeDrawSeries(Sender); };
    OnResize = [this](TObject* Sender) { FormResize(Sender); };
}

// Every slot owns one series on each chart from the start; a settings block only
// switches them on, colours and names them.
void TZUVClient_Form::CreateClientSeries() {
    for (TClientPollSlot& slot : PollSlots) {
        for (TChart* chart : {RH_Chart, TC_Chart}) {
            auto* series = new TLineSeries(this);
            // The series takes its axes from its chart, so it has to be added before GetHorizAxis
            // is asked for below.
            chart->AddSeries(series);
            // Inactive series are passed over when marks are counted, measured and thinned.
            series->SetActive(false);
            series->GetHorizAxis()->SetLabelStyle(talValue);
            // The horizontal values are dates with times, which is what lets the axis bounds be
            // passed straight to the date and time edits.
            series->XValues()->SetDateTime(true);
            series->Marks()->SetStyle(smsValue);
            series->LinePen()->SetSmallDots(true);
            series->LinePen()->SetWidth(3);
            series->SetSeriesColor(clRed);
            // The widths of an emptied series' marks are measured anew for its next points.
            series->OnClearValues = [this](TObject* Sender) { FMarkWidths.erase(static_cast<TChartSeries*>(Sender)); };
            (chart == RH_Chart ? slot.RHSeries : slot.TSeries) = series;
        }
    }
}

void TZUVClient_Form::FormResize(TObject*) {
    if (ChartPage_Panel != nullptr) {
        // With a page 636 high and the strip's 36, the rest is 600 and each chart gets 300. In
        // KvrFamily mode the humidity panel shrinks to nothing and the temperature chart fills the
        // page. A page lower than the strip gives a negative rest, which is held at 0.
        const Integer rest = ChartPage_Panel->Height() - ChartControl_Panel->Height();
        RH_Panel->SetHeight(ZUVClientSettings.ClientMode == KvrFamily ? 0 : std::max(0, rest / 2));
    }
    ScrollClientTableToLast();
}

// ---- vertical scales

namespace {

// Humidity picks the chart and Maximum picks the end of its scale. Every slot is written, shown or
// not, so a device switched on later has the same scale.
void SetClientVerticalLimit(std::array<TClientPollSlot, ClientDeviceCount>& Slots, bool Humidity, bool Maximum,
                            TVivIdovEdit* Edit) {
    const Integer value = Edit->GetValue();
    if (value == std::numeric_limits<Integer>::min()) return;  // the text is no number (yet)
    for (TClientPollSlot& slot : Slots) {
        TChartAxis* axis = (Humidity ? slot.RHSeries : slot.TSeries)->GetVertAxis();
        // A scale left automatic would go on following the points and override the limit typed.
        axis->SetAutomatic(false);
        if (Maximum) axis->SetMaximum(value);
        else axis->SetMinimum(value);
    }
}

}  // namespace

void TZUVClient_Form::RHGraphMaxVal_VivIdovEditChange(TObject*) {
    SetClientVerticalLimit(PollSlots, true, true, RHGraphMaxVal_VivIdovEdit);
}
void TZUVClient_Form::RHGraphMinVal_VivIdovEditChange(TObject*) {
    SetClientVerticalLimit(PollSlots, true, false, RHGraphMinVal_VivIdovEdit);
}
void TZUVClient_Form::TCGraphMaxVal_VivIdovEditChange(TObject*) {
    SetClientVerticalLimit(PollSlots, false, true, TCGraphMaxVal_VivIdovEdit);
}
void TZUVClient_Form::TCGraphMinVal_VivIdovEditChange(TObject*) {
    SetClientVerticalLimit(PollSlots, false, false, TCGraphMinVal_VivIdovEdit);
}

// Brings both charts to their starting state: fixed vertical scales, an automatic time axis and no
// marks. Legends, set-point lines and the 3-D view are not touched here.
void TZUVClient_Form::ResetClientChartScales() {
    const TClientScaleLimits rh = CatalogueScaleLimits(Main_Form ? Main_Form->CatalogueRows.Humidity : TNamedRow{},
                                                       {100, 0});
    const TClientScaleLimits tc = CatalogueScaleLimits(Main_Form ? Main_Form->CatalogueRows.Temperature : TNamedRow{},
                                                       {150, -50});
    // The axes first: the edits' own change events then set what the axes already hold.
    for (TClientPollSlot& slot : PollSlots) {
        slot.RHSeries->GetVertAxis()->SetMinMax(rh.Min, rh.Max);
        slot.TSeries->GetVertAxis()->SetMinMax(tc.Min, tc.Max);
    }
    RHGraphMaxVal_VivIdovEdit->SetValue(rh.Max);
    RHGraphMinVal_VivIdovEdit->SetValue(rh.Min);
    TCGraphMaxVal_VivIdovEdit->SetValue(tc.Max);
    TCGraphMinVal_VivIdovEdit->SetValue(tc.Min);
    for (TClientPollSlot& slot : PollSlots) {
        for (TChartSeries* series : {slot.RHSeries, slot.TSeries}) {
            series->GetVertAxis()->SetAutomatic(false);
            series->GetHorizAxis()->SetAutomatic(true);
            series->Marks()->SetVisible(false);
        }
    }
    // Item 0 stands for no marks, which agrees with the marks hidden in the loop above.
    Marks_ZEVRadioGroup->SetItemIndex(0);
    // The flag and the check box have to agree: the time edits' handlers read the flag, while the
    // box decides whether those edits can be used.
    HorizAxisAutomatic = 1;
    HorizAxis_Automatic_ZEVCheckBox->SetChecked(true);
}

void TZUVClient_Form::ResetGraph_ButtonClick(TObject*) {
    ResetClientChartScales();
    SetChartsOrthogonal({RH_Chart, TC_Chart}, true);
    // With several devices polled, the legend and the set-point lines stay as the user has them.
    // They are switched off only for one device or none.
    if (PollListCount > 1) return;
    RH_Chart->Legend()->SetVisible(false);
    TC_Chart->Legend()->SetVisible(false);
    LegendView_ZEVCheckBox->SetChecked(false);
    RELREGView_ZEVCheckBox->SetChecked(false);
}

// ---- the horizontal range, shared by both charts

void TZUVClient_Form::SyncHorizontalAxis(TChartSeries* Target, TChartSeries* Source) {
    TChartAxis* source = Source->GetHorizAxis();
    TChartAxis* target = Target->GetHorizAxis();
    // The bounds go first and the automatic flag last, so that the target ends with the source's
    // setting whatever setting the bounds did to it.
    target->SetMinMax(source->Minimum(), source->Maximum());
    target->SetAutomatic(source->Automatic());
}

namespace {

// The user moved one chart's time range: the other follows, unless it has no time
// range of its own to follow (the humidity chart of КВР instruments).
void FollowMovedChart(TZUVClient_Form& Form, bool FromHumidity) {
    // Cleared before the edits are filled below, because their change handlers pass this flag to
    // SetClientTimeLimit. Still set, it would turn the axes automatic again and lose the range the
    // user chose.
    Form.HorizAxisAutomatic = 0;
    Form.HorizAxis_Automatic_ZEVCheckBox->SetChecked(false);
    const bool kvr = Form.ZUVClientSettings.ClientMode == KvrFamily;
    for (TClientPollSlot& slot : Form.PollSlots) {
        if (FromHumidity) Form.SyncHorizontalAxis(slot.TSeries, slot.RHSeries);
        else if (!kvr) Form.SyncHorizontalAxis(slot.RHSeries, slot.TSeries);
    }
    // All series of a chart share its time axis, so the first slot serves as well as another, even
    // when its device is not shown.
    Form.ShowTimeRangeOf(FromHumidity ? Form.PollSlots[0].RHSeries : Form.PollSlots[0].TSeries);
}

}  // namespace

void TZUVClient_Form::RH_ChartScroll(TObject*) { FollowMovedChart(*this, true); }
void TZUVClient_Form::RH_ChartZoom(TObject*) { FollowMovedChart(*this, true); }
void TZUVClient_Form::TC_ChartScroll(TObject*) { FollowMovedChart(*this, false); }
void TZUVClient_Form::TC_ChartZoom(TObject*) { FollowMovedChart(*this, false); }

void TZUVClient_Form::HorizAxis_Automatic_ZEVCheckBoxClick(TObject*) {
    HorizAxisAutomatic = HorizAxis_Automatic_ZEVCheckBox->Checked() ? 1 : 0;
    for (TClientPollSlot& slot : PollSlots)
        for (TChartSeries* series : {slot.RHSeries, slot.TSeries}) series->GetHorizAxis()->SetAutomatic(HorizAxisAutomatic);
    // Waiting paints run first, so that an axis just made automatic has been scaled by a drawing
    // before its range is read.
    Application->ProcessMessages();
    // Every temperature series shares the chart's one time axis.
    ShowTimeRangeOf(PollSlots[ClientDeviceCount - 1].TSeries);
}

// The time limits can be typed only while the axis is not automatic, since an automatic range
// would replace them.
void TZUVClient_Form::HorizAxis_Automatic_ZEVCheckBoxChange(TObject*) {
    const bool editable = !HorizAxis_Automatic_ZEVCheckBox->Checked();
    for (TVivIdovEdit* edit : {BeginDate_VivIdovEdit, BeginTime_VivIdovEdit, EndDate_VivIdovEdit, EndTime_VivIdovEdit})
        edit->SetEnabled(editable);
}

void TZUVClient_Form::ShowTimeRangeOf(TChartSeries* Series) {
    TChartAxis* axis = Series->GetHorizAxis();
    // A series without points leaves these as they are, so the edits then show the bounds the axis
    // already holds.
    double minimum = axis->Minimum(), maximum = axis->Maximum();
    // An automatic axis takes its range from the points only when the chart is drawn:
    // the range is worked out here, so that the edits show the record just added rather
    // than the range of the last drawing.
    if (Series->Count() > 0) axis->CalcMinMax(minimum, maximum);
    ShowClientTimeLimit(true, minimum);
    ShowClientTimeLimit(false, maximum);
}

// Keeps the edits in step with incoming records while the axis is automatic. With a range set by
// hand it does nothing, so typed limits are not overwritten. The count is tested because back() on
// an empty list is undefined.
void TZUVClient_Form::ShowPolledTimeRange() {
    if (HorizAxisAutomatic && PollListCount > 0) ShowTimeRangeOf(PollList.back()->TSeries);
}

// The date edit and the time edit of a limit change one after the other: the first is
// set quietly, so that a half-changed pair never complains.
void TZUVClient_Form::ShowClientTimeLimit(bool Begin, TDateTime Value) {
    if (Begin) {
        TimeEditsSuppressed = 1;
        BeginDate_VivIdovEdit->SetDateValue(Value);
        TimeEditsSuppressed = 0;
        BeginTime_VivIdovEdit->SetTimeValue(Value);
    } else {
        // The end is set in the opposite order, time quietly and then date, so here it is the date
        // edit's handler that applies the finished pair.
        TimeEditsSuppressed = 1;
        EndTime_VivIdovEdit->SetTimeValue(Value);
        TimeEditsSuppressed = 0;
        EndDate_VivIdovEdit->SetDateValue(Value);
    }
}

// Puts one limit on the time axes of both charts. Zero means that there is nothing for the caller
// to put back; otherwise the result is the opposite bound that was crossed, which the caller
// writes into its edit. While Automatic is set the result is always 0.
TDateTime TZUVClient_Form::SetClientTimeLimit(bool Begin, TDateTime Date, TDateTime Time, bool Automatic) {
    // Without records there is no range to limit, so the edits may hold anything.
    if (ClientArchive == nullptr || ClientArchive->RecordCount < 1) return 0;
    // The day comes from one edit and the time of day from the other: a date of 45000.75 and a
    // time of 2.25 give 45000.25, which is 06:00 on day 45000.
    const TDateTime limit = Trunc(Date) + (Time - Trunc(Time));
    // In this mode the humidity bounds are neither tested nor set; only the automatic flag still
    // goes to both axes.
    const bool kvr = ZUVClientSettings.ClientMode == KvrFamily;
    for (TClientPollSlot& slot : PollSlots) {
        TChartAxis* rh = slot.RHSeries->GetHorizAxis();
        TChartAxis* t = slot.TSeries->GetHorizAxis();
        rh->SetAutomatic(Automatic);
        t->SetAutomatic(Automatic);
        // The opposite bound the limit passes, if any: an axis not yet scaled has the
        // bound 0, which is crossed like any other.
        std::optional<TDateTime> crossedBound;
        if (Begin) {
            // The comparison is strict, so a begin equal to the end is accepted. The temperature
            // axis is tested first, and the humidity axis only if that one is not crossed.
            if (limit > t->Maximum()) crossedBound = t->Maximum();
            else if (!kvr && limit > rh->Maximum()) crossedBound = rh->Maximum();
        } else {
            if (limit < t->Minimum()) crossedBound = t->Minimum();
            else if (!kvr && limit < rh->Minimum()) crossedBound = rh->Minimum();
        }
        if (crossedBound) {
            const TDateTime crossed = *crossedBound;
            // Automatic axes follow the data: the edits only echo their range, whose
            // seconds they cut, and nothing the user typed is refused.
            if (Automatic) continue;
            // Suppression silences only the message: the limit is still refused and the bound
            // still returned.
            if (!TimeEditsSuppressed) {
                const String text = String("Установленный ") + (Begin ? "мин." : "макс.") + "временной предел '" +
                                    DateTimeToStr(limit) + "'\rвыходит за пределы противоположной\rграницы графика: '" +
                                    DateTimeToStr(crossed) + "'.";
                Application->MessageBox(text.c_str(), "Ошибка установки предела", MB_OK | MB_ICONWARNING);
            }
            // Slots share their chart's axis, so a crossing shows at the first slot or not at all.
            // The return therefore comes before a bound has been changed, and the message appears
            // once rather than once for each device.
            return crossed;
        }
        if (Begin) {
            if (!kvr) rh->SetMinimum(limit);
            t->SetMinimum(limit);
        } else {
            if (!kvr) rh->SetMaximum(limit);
            t->SetMaximum(limit);
        }
    }
    return 0;
}

// The four handlers below work alike: each passes the date and the time of its limit together, and
// on refusal corrects only the edit the user changed.
void TZUVClient_Form::BeginDate_VivIdovEditChange(TObject*) {
    const TDateTime bound = SetClientTimeLimit(true, BeginDate_VivIdovEdit->GetDateValue(),
                                               BeginTime_VivIdovEdit->GetTimeValue(), HorizAxisAutomatic);
    // Nothing is written back during suppression, because the edit would lose the value
    // ShowClientTimeLimit has just given it before the other half of the pair follows.
    if (bound != 0 && !TimeEditsSuppressed) BeginDate_VivIdovEdit->SetDateValue(bound);
}
void TZUVClient_Form::BeginTime_VivIdovEditChange(TObject*) {
    const TDateTime bound = SetClientTimeLimit(true, BeginDate_VivIdovEdit->GetDateValue(),
                                               BeginTime_VivIdovEdit->GetTimeValue(), HorizAxisAutomatic);
    // Only the time of day of the bound is taken over; the date edit keeps its day.
    if (bound != 0 && !TimeEditsSuppressed) BeginTime_VivIdovEdit->SetTimeValue(bound);
}
void TZUVClient_Form::EndDate_VivIdovEditChange(TObject*) {
    const TDateTime bound = SetClientTimeLimit(false, EndDate_VivIdovEdit->GetDateValue(),
                                               EndTime_VivIdovEdit->GetTimeValue(), HorizAxisAutomatic);
    if (bound != 0 && !TimeEditsSuppressed) EndDate_VivIdovEdit->SetDateValue(bound);
}
void TZUVClient_Form::EndTime_VivIdovEditChange(TObject*) {
    const TDateTime bound = SetClientTimeLimit(false, EndDate_VivIdovEdit->GetDateValue(),
                                               EndTime_VivIdovEdit->GetTimeValue(), HorizAxisAutomatic);
    if (bound != 0 && !TimeEditsSuppressed) EndTime_VivIdovEdit->SetTimeValue(bound);
}

// ---- marks

bool TZUVClient_Form::ChartsHoldRecords() const {
    return Visible() && ClientArchive != nullptr && ClientArchive->RecordCount > 0;
}

void TZUVClient_Form::Marks_ZEVRadioGroupChange(TObject*, Integer ButtonIndex) {
    // The first entry only keeps the numbering in line with the buttons. Index 0 hides the marks
    // and leaves their style unchanged.
    static const TSeriesMarksStyle styles[] = {smsValue, smsValue, smsXValue, smsLabel};
    // Clamped before it indexes the table: a button index of -1 counts as 0, no marks, and 7 would
    // count as 3.
    const Integer index = std::clamp(ButtonIndex, 0, 3);
    // A new style changes the text of the marks but not their number, and WidestMark compares only
    // number and resolution. Without this it would return the widths of the old style.
    FMarkWidths.clear();
    for (TClientPollSlot& slot : PollSlots) {
        for (TChartSeries* series : {slot.RHSeries, slot.TSeries}) {
            series->Marks()->SetVisible(false);
            if (index != 0) series->Marks()->SetStyle(styles[index]);
        }
    }
    // The marks of a long archive take a while to measure and to draw: the box counts
    // the marks measured, then the charts drawn.
    std::optional<TWaitProgress> wait;
    if (index != 0 && ChartsHoldRecords()) wait.emplace(MarksMeasuredText, ShownMarkCount());
    if (index != 0) ShowMarks(wait ? &*wait : nullptr);
    // Both charts repainted, each once: the box may paint the second as it counts the
    // first.
    if (wait) wait->Restart(ChartsDrawnText, 2);
    RH_Chart->Invalidate();
    TC_Chart->Invalidate();
    Integer drawn = 0;
    for (TChart* chart : {RH_Chart, TC_Chart}) {
        // Update paints only what is still invalid, so a chart that the wait box has already
        // caused to be painted is not drawn a second time.
        chart->Update();
        if (wait) wait->Step(++drawn);
    }
    Application->ProcessMessages();
}

// The total for the wait box: two shown devices with 5000 points on each of two active series make
// 20000. The conditions must match those in ShowMarks, or the count would stop short of the total
// or run past it.
Int64 TZUVClient_Form::ShownMarkCount() const {
    Int64 marks = 0;
    for (const TClientPollSlot* slot : PollList)
        if (slot->Shown != nullptr && *slot->Shown != 0)
            for (const TChartSeries* series : {slot->RHSeries, slot->TSeries})
                if (series->Active()) marks += series->Count();
    return marks;
}

// Each shown series' marks are measured as they are shown, so that a paint meanwhile
// draws the marks of the series measured, already thinned, and no others.
void TZUVClient_Form::ShowMarks(TWaitProgress* Wait) {
    Int64 measured = 0;
    for (TClientPollSlot* slot : PollList) {
        if (slot->Shown == nullptr || *slot->Shown == 0) continue;
        for (TChartSeries* series : {slot->RHSeries, slot->TSeries}) {
            if (!series->Active()) continue;
            series->Marks()->SetVisible(true);
            // Called for its side effect: the width is stored in FMarkWidths, so ThinMarks finds
            // it ready at the next paint.
            WidestMark(series);
            measured += series->Count();
            if (Wait != nullptr) Wait->Step(measured);
        }
    }
    // The remaining series get their marks switched on as well, unmeasured, so a device shown
    // later has them at once. ThinMarks measures those at their first drawing.
    for (TClientPollSlot& slot : PollSlots)
        for (TChartSeries* series : {slot.RHSeries, slot.TSeries}) series->Marks()->SetVisible(true);
}

// Run once the axes of the draw are laid out and before any series is drawn, so that the
// marks of this very draw are thinned: each series draws only the marks that fit.
void TZUVClient_Form::ThinMarks(TChart* Chart, bool Humidity) {
    for (TClientPollSlot* slot : PollList) {
        if (slot->Shown == nullptr || *slot->Shown == 0) continue;
        TChartSeries* series = Humidity ? slot->RHSeries : slot->TSeries;
        if (!series->Active() || !series->Marks()->Visible()) continue;
        // VisibleCount depends on the indexes worked out here. Zooming in lowers the count, so
        // more of the marks in view are drawn.
        series->CalcFirstLastVisibleIndex();
        // The width is the widest of all the series' marks, not just of those in view, so
        // scrolling and zooming need no new measuring.
        const Integer every = MarksDrawEvery(series->VisibleCount(), WidestMark(series), Chart->Width());
        if (every > 0) series->Marks()->SetDrawEvery(every);
    }
}

// Remembers the widest mark of each series, so that a paint does not measure a long archive again.
// It relies on points being added at the end: with 1000 measured and 1003 present, only 1000 to
// 1002 are measured.
Integer TZUVClient_Form::WidestMark(TChartSeries* Series) {
    TMarkWidthMemo& memo = FMarkWidths[Series];
    const Integer count = Series->Count();
    TCanvas3D* canvas = Series->ParentChart()->Canvas();
    // Paper measures the marks wider than the screen does.
    const int resolution = canvas->Font()->PixelsPerInch();
    if (count == memo.Count && resolution == memo.PixelsPerInch) return memo.Widest;
    // In the font the marks are drawn in.
    canvas->AssignFont(Series->Marks()->Font());
    // Fewer points than remembered, no earlier measurement or another resolution make the stored
    // width useless, so all the marks are measured.
    if (count < memo.Count || memo.Count == 0 || resolution != memo.PixelsPerInch) {
        memo = {count, Series->MaxMarkWidth(), resolution};
        return memo.Widest;
    }
    for (Integer t = memo.Count; t < count; ++t) memo.Widest = std::max(memo.Widest, Series->Marks()->TextWidth(t));
    memo.Count = count;
    return memo.Widest;
}

// ---- set-point bands

void TZUVClient_Form::SetpointBands(TChart* Chart, bool Humidity) {
    if (!RELREGView_ZEVCheckBox->Checked()) return;
    if (ClientArchive == nullptr || ClientArchive->RecordCount < 1 || ClientArchive->Records.empty()) return;
    const TClientArchiveRecord& first = ClientArchive->Records.front();
    const Byte regulation = Humidity ? HumidityRegulationBit : TemperatureRegulationBit;
    // Samples belong to the polled devices by position, so the order of PollList must match that
    // of the record. The shorter of the two ends the loop.
    for (std::size_t j = 0; j < PollList.size() && j < first.Samples.size(); ++j) {
        const TClientPollSlot& slot = *PollList[j];
        if (slot.Shown == nullptr || *slot.Shown == 0) continue;
        if ((first.Samples[j].Status & regulation) == 0) continue;
        // The set points come from the present settings for the device's address, not from the
        // archive.
        const TZUVDeviceSettings& record = ZUVClientSettings.Device(slot.Address);
        if (Humidity) DrawSetpointLines(Chart, slot.RHSeries, slot, record.RHUpper, record.RHLower);
        else DrawSetpointLines(Chart, slot.TSeries, slot, record.TUpper, record.TLower);
    }
}

void TZUVClient_Form::RH_ChartBeforeDrawSeries(TObject*) {
    // Both steps come before the series are drawn: the new mark spacing applies to this same
    // paint, and the set-point lines lie behind the curves.
    ThinMarks(RH_Chart, true);
    SetpointBands(RH_Chart, true);
}
void TZUVClient_Form::TC_ChartBeforeDrawSeries(TObject*) {
    ThinMarks(TC_Chart, false);
    SetpointBands(TC_Chart, false);
}

void TZUVClient_Form::DrawSetpointLines(TChart* Chart, TChartSeries* Series, const TClientPollSlot& Slot, Single Upper,
                                        Single Lower) {
    TCanvas3D* canvas = Chart->Canvas();
    // Only the low 24 bits carry the colour. Subtracting them from 0xFFFFFF inverts each channel
    // without a borrow: 0x0000FF, red, gives 0xFFFF00, cyan.
    const TColor colour = static_cast<TColor>(Slot.Colour & 0xFFFFFF);
    const TColor complement = static_cast<TColor>(0xFFFFFF - (Slot.Colour & 0xFFFFFF));
    canvas->Pen()->SetColor(colour);
    canvas->Pen()->SetStyle(psDashDotDot);
    canvas->Pen()->SetWidth(1);
    canvas->Brush()->SetColor(complement);
    canvas->Brush()->SetStyle(bsDiagCross);

    // The ends come from the axis bounds rather than from the points, so the lines cross the whole
    // visible time range even where there is no data.
    const Integer x0 = Series->CalcXPosValue(Series->GetHorizAxis()->Minimum());
    const Integer x1 = Series->CalcXPosValue(Series->GetHorizAxis()->Maximum());
    const Integer yU = Series->CalcYPosValue(Upper);
    const Integer yL = Series->CalcYPosValue(Lower);
    // Each set point is a level plane running through the depth of the series. In the flat view it
    // is seen edge-on, as a line.
    canvas->RectangleY(x0, yU, x1, Series->StartZ(), Series->EndZ());
    canvas->RectangleY(x0, yL, x1, Series->StartZ(), Series->EndZ());

    const String upper = "Верхняя уставка: " + FloatToStrF(Upper, ffFixed, 5, 1);
    const String lower = "Нижняя уставка: " + FloatToStrF(Lower, ffFixed, 5, 1);
    // A hatched brush would fill the background behind the text, so it is cleared once the planes
    // are drawn.
    canvas->Brush()->SetStyle(bsClear);
    // Pixel rows grow downward, so subtracting the height puts the upper caption above its line: a
    // line at 100 and a height of 14 start it at 86. The lower caption hangs under its own line,
    // which keeps the space between the two set points free.
    const Integer h = canvas->TextHeight(upper);
    // A shadow in the complement, a pixel off and a step nearer, keeps the text legible
    // on any background.
    canvas->Font()->SetColor(complement);
    canvas->TextOut3D(x0 + 1, yU - h + 1, Series->EndZ() - 1, upper);
    canvas->TextOut3D(x0 + 1, yL + 1, Series->EndZ() - 1, lower);
    canvas->Font()->SetColor(colour);
    canvas->TextOut3D(x0, yU - h, Series->EndZ(), upper);
    canvas->TextOut3D(x0, yL, Series->EndZ(), lower);
}

// ---- view options

void TZUVClient_Form::Visible3D_CheckBoxClick(TObject*) {
    const bool on = Visible3D_CheckBox->Checked();
    // Many series take a while to draw in 3-D: they are drawn here, behind the wait box.
    std::optional<TWaitProgress> wait;
    if (ChartsHoldRecords()) wait.emplace();
    for (TChart* chart : {RH_Chart, TC_Chart}) {
        chart->SetView3D(on);
        // Switched off for the flat view too; ResetGraph_ButtonClick turns it on again.
        chart->View3DOptions()->SetOrthogonal(false);
    }
    // The cast holds because CreateClientSeries makes every one of these a line series. The loop's
    // common base type is used only to handle both charts alike.
    for (TClientPollSlot& slot : PollSlots)
        for (TChartSeries* series : {slot.RHSeries, slot.TSeries})
            static_cast<TCustomSeries*>(series)->LinePen()->SetSmallDots(on);
    // Repaint draws at once instead of leaving the work to the message loop, so both charts are
    // finished before the wait box goes away at the end of this method.
    RH_Chart->Repaint();
    TC_Chart->Repaint();
}

void TZUVClient_Form::LegendView_ZEVCheckBoxChange(TObject*) {
    RH_Chart->Legend()->SetVisible(LegendView_ZEVCheckBox->Checked());
    TC_Chart->Legend()->SetVisible(LegendView_ZEVCheckBox->Checked());
}

void TZUVClient_Form::ScaleLastPage_ZEVCheckBoxChange(TObject*) {
    RH_Chart->Pages()->SetScaleLastPage(ScaleLastPage_ZEVCheckBox->Checked());
    TC_Chart->Pages()->SetScaleLastPage(ScaleLastPage_ZEVCheckBox->Checked());
}

void TZUVClient_Form::LastPageSet_ZEVCheckBoxChange(TObject*) {
    // Ticking the box jumps to the last page at once; clearing it leaves the charts where they
    // are.
    if (LastPageSet_ZEVCheckBox->Checked()) FollowLastRecord();
}

void TZUVClient_Form::FollowLastRecord() {
    // The box is tested here as well, so other callers need not check it before asking to follow.
    if (!LastPageSet_ZEVCheckBox->Checked()) return;
    // Pages are numbered from 1, so the page count is also the number of the last page.
    for (TChart* chart : {RH_Chart, TC_Chart}) chart->SetPage(chart->NumPages());
    ScrollClientTableToLast();
}
