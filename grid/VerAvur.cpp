// The grid's construction, destruction and life as a window.
#include "grid/VerAvur.h"

#include "grid/PictureContainer.h"
#include "grid/VerAvurFooter.h"
#include "grid/VerAvurHint.h"
#include "grid/VerAvurUnit.h"
#include "grid/VerObjArrowWindow.h"
#include "grid/VerObjControlList.h"
#include "grid/VerObjGridItem.h"
#include "grid/VerObjPopupButton.h"
#include "grid/VerObjTransEdit.h"
#include "grid/VerXPVS.h"
#include "platform/ui/Forms.h"
#include "platform/ui/controls/RichEdit.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/Timers.h"

namespace {

constexpr UINT_PTR GridTimerID = 111;
constexpr UINT GridTimerPeriod = 500;
constexpr UINT WM_MOUSEWHEEL_MESSAGE = 0x020A;

}  // namespace

TRedIzevozUvuv::TRedIzevozUvuv(TComponent* AOwner) : TBaseGrid(AOwner) {
    StartGridUnit();
    const bool Designing = ComponentState().contains(csDesigning);

    // Editors and cell controls sit on the grid.
    SetControlStyle(ControlStyle() + TControlStyleSet{csAcceptsControls});

    FFooterPanel = new TFooterPanel(this, this);
    FFloatingFooter = new TFloatingFooter(this);
    FPrintSettings = std::make_unique<TPrintSettings>();
    FHTMLSettings = std::make_unique<THTMLSettings>();
    FSortSettings = std::make_unique<TSortSettings>(this);
    FDragDropSettings = std::make_unique<TDragDropSettings>(this);
    FControlLook = std::make_unique<TControlLook>(this);
    FNavigation = std::make_unique<TNavigation>();
    FColumnSize = std::make_unique<TColumnSize>(this);
    FCellNode = std::make_unique<TCellNode>(this);
    FBands = std::make_unique<TBands>(this);
    FSizeWhileTyping = std::make_unique<TSizeWhileTyping>();
    FMouseActions = std::make_unique<TMouseActions>(this);
    FGrouping = std::make_unique<TGrouping>();
    FColumnHeaders = std::make_unique<TStringList>();
    FColumnHeaders->OnChange = [this](TObject* Sender) { HeadersChanged(Sender); };
    FPictureCache = std::make_unique<THTMLPictureCache>();
    FFixedFont = std::make_unique<TFont>();
    FFixedFont->SetName("Tahoma");
    FFixedFont->SetStyle({fsBold});
    FFixedFont->OnChange = [this](TObject* Sender) { FontChangedRepaint(Sender); };
    if (Designing) Font()->SetName("Tahoma");
    FEnhRowColMove = true;
    FActiveCellFont = std::make_unique<TFont>();
    if (Designing) FActiveCellFont->SetName("Tahoma");
    FActiveCellFont->SetStyle({fsBold});
    FActiveCellFont->OnChange = [this](TObject* Sender) { FontChangedRepaint(Sender); };
    FActiveCellColor = clGray;
    FActiveCellColorTo = clNone;

    FRowHeaders = std::make_unique<TStringList>();
    FRowHeaders->OnChange = [this](TObject* Sender) { HeadersChanged(Sender); };
    FSortScratch = std::make_unique<TStringList>();
    FLookupItems = std::make_unique<TStringList>();
    FRowSelect = std::make_unique<TList>();
    FColSelect = std::make_unique<TList>();
    FSortIndexes = std::make_unique<TSortIndexList>();
    FSortCrossRef = std::make_unique<TIntList>(0, 0);
    FSortRef = std::make_unique<TIntList>(0, 0);
    FMergedColumns = std::make_unique<TIntList>(0, 0);
    FMergedColumns->OnChange = [this](TIntList* Sender, int ACol, int ARow) { MergedColumnsChanged(Sender, ACol, ARow); };
    FSelectedCells = std::make_unique<TIntList>(0, 0);
    FRowIndicator = std::make_unique<TBitmap>();
    FBackGround = std::make_unique<TBackGround>(this);
    FHintWindow = new THTMLHintWindow(this);
    FControlList = std::make_unique<TControlList>();
    FHiddenRows = std::make_unique<TCollection>(TCollection::ItemClassOf<TGridItem>());
    FFilter = std::make_unique<TFilter>(this);

    // Defaults of the published settings that differ from a plain member's start value
    // are set where the members are declared; these follow the order of set-up.
    if (auto* Form = dynamic_cast<TCustomForm*>(AOwner); Form != nullptr && !Designing) {
        FHadOwnerResize = static_cast<bool>(Form->OnResize);
        FOldOwnerResize = Form->OnResize;
        Form->OnResize = TGridResizeHook{this};
        FResizeHooked = true;
        FOwnerWidth = Form->Width();
        FOwnerHeight = Form->Height();
    }
    FVisibleCol.fill(true);
    FFloatFormat = "%.2f";
    FPasswordChar = '*';
    FCheckTrueText = "Y";
    FCheckFalseText = "N";
    SetDefRowHeightEx(21);
    SetFixedRowHeight(21);

    FLook = glXP;
    FBrioGradFrom = clWhite;
    FBrioGradTo = TColor(ColorToRGB(clBtnFace));
    FScrollType = ssNormal;
    FScrollColor = clNone;
    FScrollWidth = GetSystemMetrics(SM_CXVSCROLL);

    OSVERSIONINFO Version;
    GetVersionEx(&Version);
    bool XPOrLater = Version.dwMajorVersion > 5 || (Version.dwMajorVersion == 5 && Version.dwMinorVersion >= 1);
    const TThemeAPI& Themes = VerXPVS::ThemeAPI();
    FIsWinXP = XPOrLater && Themes.Loaded && Themes.IsThemeActive != nullptr && Themes.IsThemeActive();
    FIsComCtl6 = (QueryFileVersion("COMCTL32.DLL") >> 16) > 5;

    // Wheel: the old systems' wheel driver is never there; every later system reports
    // its lines per notch and sends WM_MOUSEWHEEL.
    const bool OldSystem = (Version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS &&
                            (Version.dwMajorVersion < 4 || (Version.dwMajorVersion == 4 && Version.dwMinorVersion < 10))) ||
                           (Version.dwPlatformId == VER_PLATFORM_WIN32_NT && Version.dwMajorVersion < 4);
    if (OldSystem) {
        HWND Driver = FindWindow("MouseZ", "Magellan MSWHEEL");
        if (Driver != nullptr) {
            FWheelMessage = RegisterWindowMessage("MSWHEEL_ROLLMSG");
            FWheelScrollLines = int(SendMessage(Driver, RegisterWindowMessage("MSH_SCROLL_LINES_MSG"), 0, 0));
        }
    } else {
        UINT Lines = 0;
        SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &Lines, 0);
        FWheelScrollLines = int(Lines);
        FWheelMessage = WM_MOUSEWHEEL_MESSAGE;
    }

    // The two rich text editors come with the rich text editing.
    FChangeNotifiers = std::make_unique<TList>();
    FColumnOrder = std::make_unique<TIntList>(0, 0);
    FTopLeft = TGridCoord{LeftCol(), TopRow()};

    if (!Designing) {
        for (int Dir = 0; Dir < 4; ++Dir) FArrows[Dir] = new TArrowWindow(this, TArrowDirection(Dir));
        // The other special editors come with the inplace editors; the fixed-cell editor
        // and the popup button are the grid's own.
        FFixedCellEdit = new TGridTransEdit(this);
        FFixedCellEdit->SetParent(this);
        FFixedCellEdit->SetVisible(false);
        FPopupButton = new TPopupButton(this);
        FPopupButton->SetParent(this);
        FPopupButton->SetEnabled(false);
        FPopupButton->SetVisible(false);
        MakeEditors();
    }
    FGridClassName = ClassName();
}

TRedIzevozUvuv::~TRedIzevozUvuv() {
    if (FResizeHooked) UnhookOwnerResize();
    FEditorSet.reset();
    if (FColumnSize->Save()) SaveColSizes();
    Clear();
    FPictureCache->ClearPictures();
    TControl::SetCursor(FNormalCursor);
    // The windows go first, while the grid they belong to is still whole; the settings
    // objects and lists go with their holders.
    for (TArrowWindow*& Arrow : FArrows) {
        delete Arrow;
        Arrow = nullptr;
    }
    delete FFixedCellEdit;
    FFixedCellEdit = nullptr;
    delete FPopupButton;
    FPopupButton = nullptr;
    delete FHintWindow;
    FHintWindow = nullptr;
    delete FPaintRichEdit;
    FPaintRichEdit = nullptr;
    delete FFooterPanel;
    FFooterPanel = nullptr;
    delete FFloatingFooter;
    FFloatingFooter = nullptr;
}

void TRedIzevozUvuv::Loaded() {
    TBaseGrid::Loaded();
    FNormalCursor = TControl::Cursor();
    ShowColumnHeaders();
    ShowRowHeaders();
    LinkCursor = -21;  // the hand point
    if (FDropTargetRegistered && GridExchangeHooks().ApplyDropSettings) GridExchangeHooks().ApplyDropSettings(this);
    if (FLook == glBrio) {
        FBrioGradFrom = clSilver;
        FBrioGradTo = clWhite;
        if (FPopupButton != nullptr) {
            FPopupButton->SetGradFrom(FBrioGradFrom);
            FPopupButton->SetGradTo(FBrioGradTo);
        }
    }
    if (FColumnSize->Save()) LoadColSizes();
    FKeptFixedRows = GetFixedRowsEx();
    FMinRowHeight = DefaultRowHeight();
    FMinColWidth = 10;
    if (Options().contains(goAlwaysShowEditor)) {
        FNavigation->SetAlwaysEdit(true);
        SetOptions(Options() - TGridOptions{goAlwaysShowEditor});
    }
    if (!FIsWinXP && FControlLook->ControlStyle() == csTheme && !ComponentState().contains(csDesigning))
        FControlLook->SetControlStyle(csClassic);
    if (FAutoThemeAdapt) ThemeAdapt();
}

void TRedIzevozUvuv::CreateWnd() {
    TBaseGrid::CreateWnd();
    if (Parent() == nullptr) return;
    // The date picker and the rich text editors are parented here once they exist.
    FFooterPanel->SetParent(this);
    FFooterPanel->SetVisible(FFloatingFooter->Visible());
    if (FColumnSize->Save()) LoadColSizes();
    FTimerID = SetTimer(Handle(), GridTimerID, GridTimerPeriod, nullptr);
}

void TRedIzevozUvuv::DestroyWnd() { TBaseGrid::DestroyWnd(); }

void TRedIzevozUvuv::Invalidate() {
    if (FSkipNextInvalidate) {
        FSkipNextInvalidate = false;
        return;
    }
    TBaseGrid::Invalidate();
}

void TRedIzevozUvuv::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    if (FIntegralHeight && FUpdateCount == 0 && DefaultRowHeight() > 0) {
        int S = VisibleColCount() + GetFixedColsEx() < GetColCountEx() ? GetSystemMetrics(SM_CYHSCROLL) : 0;
        int B = BorderStyle() == bsSingle ? 2 : 0;
        AHeight = AHeight - S - B;
        AHeight -= AHeight % DefaultRowHeight();
        AHeight += S + 2 * B;
    }
    TBaseGrid::SetBounds(ALeft, ATop, AWidth, AHeight);
    // The frame is painted again with the window's non-client area by the platform.
}

void TGridResizeHook::operator()(TObject* Sender) const { Grid->GridResize(Sender); }

// The form's handler is the newest grid's hook, which calls the hook of the grid made
// before it, and so on down to the form's own handler. The grid that goes replaces its
// own link in that chain by the handler it kept, wherever the link is: on the form, or
// kept by a grid made later. A chain broken by some other handler is left as it is.
void TRedIzevozUvuv::UnhookOwnerResize() {
    auto* Form = dynamic_cast<TCustomForm*>(Owner());
    if (Form == nullptr) return;
    TNotifyEvent* Link = &Form->OnResize;
    while (const TGridResizeHook* Hook = Link->target<TGridResizeHook>()) {
        if (Hook->Grid == this) {
            *Link = FOldOwnerResize;
            return;
        }
        Link = &Hook->Grid->FOldOwnerResize;
    }
}

void TRedIzevozUvuv::FontChangedRepaint(TObject*) { Invalidate(); }
