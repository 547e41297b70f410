/*
 * Pins down the library's table of global text variables, which the macro DIA_CONSTANTS lists as
 * pairs of name and text. The tests expand that macro with small macros of their own, once to
 * collect the names and once to check each variable, so they follow the table as it grows. The
 * names are compared with a list written out by hand, and a choice of texts with their exact
 * English wording. The fixture starts the table before each test and finishes it afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "charts/canvas/Diaconst.h"

namespace {

// The texts are global variables shared by all tests in the program, so each test here runs
// between its own start and finish and should not count on what an earlier one left in them.
class Diaconst : public ::testing::Test {
protected:
    void SetUp() override { StartDiaconst(); }
    void TearDown() override { FinishDiaconst(); }
};

// DIA_CONSTANTS applies this to each of its pairs. The # turns the name into a string, the text is
// dropped, and the trailing comma separates the elements of the initializer: the pair for
// DiaMsg_Test becomes "DiaMsg_Test", with its comma.
#define DIA_CONSTANT_NAME(Name, Text) #Name,
// Holds names only, taken from string literals while the program starts up, so it does not depend
// on StartDiaconst having run.
const std::vector<String> Declared = {DIA_CONSTANTS(DIA_CONSTANT_NAME)};
#undef DIA_CONSTANT_NAME

// The texts every other part of the library refers to, in their order.
const std::vector<String> Listed = {
    "DiaMsg_Test", "DiaMsg_LegendFirstValue", "DiaMsg_LegendColorWidth", "DiaMsg_SeriesSetDataSource",
    "DiaMsg_SeriesInvDataSource", "DiaMsg_FillSample", "DiaMsg_AxisLogDateTime", "DiaMsg_AxisLogNotPositive",
    "DiaMsg_AxisLabelSep", "DiaMsg_AxisIncrementNeg", "DiaMsg_AxisMinMax", "DiaMsg_AxisMaxMin",
    "DiaMsg_AxisLogBase", "DiaMsg_MaxPointsPerPage", "DiaMsg_3dPercent", "DiaMsg_CircularSeries",
    "DiaMsg_WarningHiColor", "DiaMsg_DefaultPercentOf", "DiaMsg_DefaultPercentOf2", "DiaMsg_DefPercentFormat",
    "DiaMsg_DefValueFormat", "DiaMsg_DefLogValueFormat", "DiaMsg_AxisTitle", "DiaMsg_AxisLabels",
    "DiaMsg_RefreshInterval", "DiaMsg_SeriesParentNoSelf", "DiaMsg_GalleryLine", "DiaMsg_GalleryPoint",
    "DiaMsg_GalleryArea", "DiaMsg_GalleryBar", "DiaMsg_GalleryHorizBar", "DiaMsg_Stack", "DiaMsg_GalleryPie",
    "DiaMsg_GalleryCircled", "DiaMsg_GalleryFastLine", "DiaMsg_GalleryHorizLine", "DiaMsg_PieSample1",
    "DiaMsg_PieSample2", "DiaMsg_PieSample3", "DiaMsg_PieSample4", "DiaMsg_PieSample5", "DiaMsg_PieSample6",
    "DiaMsg_PieSample7", "DiaMsg_PieSample8", "DiaMsg_GalleryLogoFont", "DiaMsg_Editing",
    "DiaMsg_GalleryStandard", "DiaMsg_GalleryExtended", "DiaMsg_GalleryFunctions", "DiaMsg_EditChart",
    "DiaMsg_PrintPreview", "DiaMsg_ExportChart", "DiaMsg_CustomAxes", "DiaMsg_InvalidEditorClass",
    "DiaMsg_MissingEditorClass", "DiaMsg_GalleryArrow", "DiaMsg_ExpFinish", "DiaMsg_ExpNext",
    "DiaMsg_GalleryGantt", "DiaMsg_GanttSample1", "DiaMsg_GanttSample2", "DiaMsg_GanttSample3",
    "DiaMsg_GanttSample4", "DiaMsg_GanttSample5", "DiaMsg_GanttSample6", "DiaMsg_GanttSample7",
    "DiaMsg_GanttSample8", "DiaMsg_GanttSample9", "DiaMsg_GanttSample10", "DiaMsg_ChangeSeriesTitle",
    "DiaMsg_NewSeriesTitle", "DiaMsg_DateTime", "DiaMsg_TopAxis", "DiaMsg_BottomAxis", "DiaMsg_LeftAxis",
    "DiaMsg_RightAxis", "DiaMsg_SureToDelete", "DiaMsg_DateTimeFormat", "DiaMsg_Default",
    "DiaMsg_ValuesFormat", "DiaMsg_Maximum", "DiaMsg_Minimum", "DiaMsg_DesiredIncrement",
    "DiaMsg_IncorrectMaxMinValue", "DiaMsg_EnterDateTime", "DiaMsg_SureToApply", "DiaMsg_SelectedSeries",
    "DiaMsg_RefreshData", "DiaMsg_DefaultFontSize", "DiaMsg_DefaultEditorSize", "DiaMsg_DefaultEditorHeight",
    "DiaMsg_FunctionAdd", "DiaMsg_FunctionSubtract", "DiaMsg_FunctionMultiply", "DiaMsg_FunctionDivide",
    "DiaMsg_FunctionHigh", "DiaMsg_FunctionLow", "DiaMsg_FunctionAverage", "DiaMsg_GalleryShape",
    "DiaMsg_GalleryBubble", "DiaMsg_FunctionNone", "DiaMsg_None", "DiaMsg_PrivateDeclarations",
    "DiaMsg_PublicDeclarations", "DiaMsg_DefaultFontName", "DiaMsg_CheckPointerSize", "DiaMsg_About",
    "tcAdditional", "tcDControls", "tcQReport", "DiaMsg_DataSet", "DiaMsg_AskDataSet", "DiaMsg_SingleRecord",
    "DiaMsg_AskDataSource", "DiaMsg_Summary", "DiaMsg_FunctionPeriod", "DiaMsg_WizardTab",
    "DiaMsg_ClearImage", "DiaMsg_BrowseImage", "DiaMsg_WizardSureToClose", "DiaMsg_FieldNotFound",
    "DiaMsg_DepthAxis", "DiaMsg_PieOther", "DiaMsg_ShapeGallery1", "DiaMsg_ShapeGallery2", "DiaMsg_ValuesX",
    "DiaMsg_ValuesY", "DiaMsg_ValuesPie", "DiaMsg_ValuesBar", "DiaMsg_ValuesAngle", "DiaMsg_ValuesGanttStart",
    "DiaMsg_ValuesGanttEnd", "DiaMsg_ValuesGanttNextTask", "DiaMsg_ValuesBubbleRadius",
    "DiaMsg_ValuesArrowEndX", "DiaMsg_ValuesArrowEndY", "DiaMsg_Legend", "DiaMsg_Title", "DiaMsg_Foot",
    "DiaMsg_Period", "DiaMsg_PeriodRange", "DiaMsg_CalcPeriod", "DiaMsg_SmallDotsPen",
    "DiaMsg_ChartAxesCategoryName", "DiaMsg_ChartAxesCategoryDesc", "DiaMsg_ChartWallsCategoryName",
    "DiaMsg_ChartWallsCategoryDesc", "DiaMsg_ChartTitlesCategoryName", "DiaMsg_ChartTitlesCategoryDesc",
    "DiaMsg_Chart3DCategoryName", "DiaMsg_Chart3DCategoryDesc", "DiaMsg_CustomAxesEditor", "DiaMsg_Series",
    "DiaMsg_SeriesList", "DiaMsg_PageOfPages", "DiaMsg_FileSize", "DiaMsg_First", "DiaMsg_Prior",
    "DiaMsg_Next", "DiaMsg_Last", "DiaMsg_Insert", "DiaMsg_Delete", "DiaMsg_Edit", "DiaMsg_Post",
    "DiaMsg_Cancel", "DiaMsg_All", "DiaMsg_Index", "DiaMsg_Text", "DiaMsg_AsBMP", "DiaMsg_BMPFilter",
    "DiaMsg_AsEMF", "DiaMsg_EMFFilter", "DiaMsg_ExportPanelNotSet", "DiaMsg_Normal", "DiaMsg_NoBorder",
    "DiaMsg_Dotted", "DiaMsg_Colors", "DiaMsg_Filled", "DiaMsg_Marks", "DiaMsg_Stairs", "DiaMsg_Points",
    "DiaMsg_Height", "DiaMsg_Hollow", "DiaMsg_Point2D", "DiaMsg_Triangle", "DiaMsg_Star", "DiaMsg_Circle",
    "DiaMsg_DownTri", "DiaMsg_Cross", "DiaMsg_Diamond", "DiaMsg_NoLines", "DiaMsg_Stack100", "DiaMsg_Pyramid",
    "DiaMsg_Ellipse", "DiaMsg_InvPyramid", "DiaMsg_Sides", "DiaMsg_SideAll", "DiaMsg_Patterns",
    "DiaMsg_Exploded", "DiaMsg_Shadow", "DiaMsg_SemiPie", "DiaMsg_Rectangle", "DiaMsg_VertLine",
    "DiaMsg_HorizLine", "DiaMsg_Line", "DiaMsg_Cube", "DiaMsg_DiagCross", "DiaMsg_CanNotFindTempPath",
    "DiaMsg_CanNotCreateTempChart", "DiaMsg_CanNotEmailChart", "DiaMsg_SeriesDelete",
    "DiaMsg_NoSeriesSelected", "DiaMsg_CannotLoadChartFromURL", "DiaMsg_CannotLoadSeriesDataFromURL",
    "DiaMsg_AsJPEG", "DiaMsg_JPEGFilter", "DiaMsg_AsGIF", "DiaMsg_GIFFilter", "DiaMsg_AsPNG",
    "DiaMsg_PNGFilter", "DiaMsg_AsPCX", "DiaMsg_PCXFilter", "DiaMsg_AsVML", "DiaMsg_VMLFilter",
    "DiaMsg_AskLanguage", "DiaMsg_TextFile", "DiaMsg_Gradient", "DiaMsg_WantToSave", "DiaMsg_NativeFilter",
    "DiaMsg_Property", "DiaMsg_Value", "DiaMsg_Yes", "DiaMsg_No", "DiaMsg_Image", "DiaMsg_FunctionCustom",
    "DiaMsg_AsPDF", "DiaMsg_PDFFilter", "DiaMsg_AsPS", "DiaMsg_PSFilter", "DiaMsg_GalleryHorizArea",
    "DiaMsg_SelfStack", "DiaMsg_DarkPen", "DiaMsg_SelectFolder", "DiaMsg_BDEAlias", "DiaMsg_ADOConnection",
    "DiaMsg_Apply", "DiaMsg_AddNewGroup", "DiaMsg_ChangeGroupName", "DiaMsg_GroupName",
    "DiaMsg_FunctionMedian", "DiaMsg_FunctionMode", "DiaMsg_Options", "DiaMsg_DepthTopAxis", "DiaMsg_View2D",
    "DiaMsg_Outline", "DiaMsg_TextFilter1", "DiaMsg_TextFilter2", "DiaMsg_TextFilter3", "DiaMsg_TextFilter4",
    "DiaMsg_TextFilter5", "DiaMsg_XMLFilter", "DiaMsg_HTMLFilter", "DiaMsg_ExcelFilter",
    "DiaMsg_ViewOrthoRight", "DiaMsg_ViewOrthoLeft", "DiaMsg_View3DFront", "DiaMsg_View3DRight",
    "DiaMsg_View3DLeft", "DiaMsg_AsSVG", "DiaMsg_SVGFilter", "DiaMsg_SubTitle", "DiaMsg_SubFoot",
    "DiaMsg_FunctionSubset", "DiaMsg_Hexagon", "DiaMsg_AntiAlias", "DiaMsg_Percent", "DiaMsg_Smooth",
    "DiaMsg_Blur", "DiaMsg_Width", "DiaMsg_Resize", "DiaMsg_Left", "DiaMsg_Top", "DiaMsg_Crop",
    "DiaMsg_Invert", "DiaMsg_GrayScale", "DiaMsg_Mosaic", "DiaMsg_Flip", "DiaMsg_Reverse",
    "DiaMsg_Brightness", "DiaMsg_Color", "DiaMsg_HueLumSat", "DiaMsg_Sharpen", "DiaMsg_GammaCorrection",
    "DiaMsg_Emboss", "DiaMsg_Contrast", "DiaMsg_Rotate", "DiaMsg_Back", "DiaMsg_Autosize", "DiaMsg_Mirror",
    "DiaMsg_Columns", "DiaMsg_Rows", "DiaMsg_Tile", "DiaMsg_Bevel", "DiaMsg_Zoom", "DiaMsg_ThemeDefault",
    "DiaMsg_ThemeExcel", "DiaMsg_ThemeVictorian", "DiaMsg_ThemePastels", "DiaMsg_ThemeSolid",
    "DiaMsg_ThemeClassic", "DiaMsg_ThemeWeb", "DiaMsg_ThemeModern", "DiaMsg_ThemeRainbow",
    "DiaMsg_ThemeWinXP", "DiaMsg_ThemeMacOS", "DiaMsg_ThemeWinVista", "DiaMsg_ThemeGrayScale",
    "DiaMsg_ThemeOpera", "DiaMsg_ThemeWarm", "DiaMsg_ThemeCool", "DiaMsg_MenuFilters", "DiaMsg_CrossTab",
    "DiaMsg_DBSumEditCaption", "DiaMsg_AsFlex", "DiaMsg_FlexFilter", "DiaMsg_AsXAML", "DiaMsg_XAMLFilter",
    "DiaMsg_SelectTmpFolder", "DiaMsg_PathAdobeFlexCompiler", "DiaPolarDegreeSymbol", "DiaMsg_NewChart",
    "DiaMsg_RenameChart", "DiaMsg_ChartName", "DiaMsg_SelectTextFile", "DiaMsg_SaveTextFile",
    "DiaMsg_RecordVideo",
};

// Splits the declared names into those in the hand-written list and the rest, then compares both
// parts. Whoever adds a text has to raise 338 and either add its name to the list at the right
// place, raising 336 as well, or add it to the extras expected at the end.
TEST_F(Diaconst, HoldsTheListedTextsInOrderAndTwoMore) {
    // The counts fit together as 336 + 2 = 338. Checked first, they tell at once whether a name
    // was added or lost, before the long comparison of vectors fails.
    EXPECT_EQ(Declared.size(), 338u);
    EXPECT_EQ(Listed.size(), 336u);
    std::vector<String> known, extra;
    // The conditional picks the vector that receives the name, so every declared name lands in
    // exactly one of the two, in the order of declaration. A name declared twice would be pushed
    // twice and make that part too long.
    for (const String& name : Declared)
        (std::find(Listed.begin(), Listed.end(), name) != Listed.end() ? known : extra).push_back(name);
    // Compares order as well as content: two listed names that changed places in the macro would
    // fail here although none is missing. Where the two extra names stand among the others is not
    // checked, only their order to each other.
    EXPECT_EQ(known, Listed);
    EXPECT_EQ(extra, (std::vector<String>{"DiaMsg_DiaChartWizard", "DiaMsg_ThemeDiaChart"}));
}

// Points at the variable instead of copying its text, so the value is read when the comparison
// runs, after the fixture has started the table.
struct TextCase {
    const String* Variable;
    const char* Text;
};

TEST_F(Diaconst, TextsTheChartsReadAreTheEnglishOnes) {
    // Format strings have to match to the last character, since the %s and %d in them are places
    // for values and the # and 0 shape the digits. The degree sign is expected as the single byte
    // B0, not as the two bytes C2 B0 that UTF-8 would use.
    const TextCase cases[] = {
        {&DiaMsg_AxisMinMax, "Axis Minimum Value must be <= Maximum"},
        {&DiaMsg_AxisMaxMin, "Axis Maximum Value must be >= Minimum"},
        {&DiaMsg_DefValueFormat, "#,##0.###"},
        {&DiaMsg_DefPercentFormat, "##0.## %"},
        {&DiaMsg_DefaultPercentOf, "%s of %s"},
        {&DiaMsg_DefaultPercentOf2, "%s\rof %s"},
        {&DiaMsg_DefaultFontName, "Arial"},
        {&DiaMsg_DefaultFontSize, "8"},
        {&DiaMsg_ValuesX, "X"},
        {&DiaMsg_ValuesY, "Y"},
        {&DiaMsg_Series, "Series"},
        {&DiaMsg_SeriesDelete, "Series Delete: ValueIndex %d out of bounds (0 to %d)."},
        {&DiaMsg_DepthTopAxis, "Depth Top"},
        {&DiaMsg_AntiAlias, "Antialias"},
        {&tcDControls, "Data Controls"},
        {&DiaPolarDegreeSymbol, "\xB0"},
    };
    // A failure prints the expected text, which is enough to tell which row it came from.
    for (const TextCase& c : cases) EXPECT_EQ(*c.Variable, c.Text);
    // In "%s\rof %s" the characters 0 and 1 are the %s, so index 2 is the line break. It must be a
    // lone carriage return, not a line feed.
    EXPECT_EQ(DiaMsg_DefaultPercentOf2[2], '\r');
}

// Goes through the whole table, where the test above looks at sixteen texts only, and so catches a
// variable that is declared but was left empty.
TEST_F(Diaconst, EveryTextHasAValue) {
// Each pair becomes a complete statement with its own semicolon, which is why the line that
// expands the table has none. The name is added to the message because an empty value alone would
// not show which text failed.
#define DIA_CONSTANT_SET(Name, Text) EXPECT_FALSE(Name.empty()) << #Name;
    DIA_CONSTANTS(DIA_CONSTANT_SET)
#undef DIA_CONSTANT_SET
}

TEST_F(Diaconst, SetConstantsBringsBackTheEnglishTexts) {
    // The variables can be written to, so a program may put a translation in place of a text. One
    // is replaced by a longer text outside ASCII and the other is emptied, to show that the reset
    // depends on neither.
    DiaMsg_AxisMinMax = "Минимум оси больше максимума";
    DiaMsg_PieOther = "";
    // Must overwrite whatever the variables hold. If it filled in only the empty ones, the Russian
    // text would survive and the next check would fail.
    DiaSetConstants();
    EXPECT_EQ(DiaMsg_AxisMinMax, "Axis Minimum Value must be <= Maximum");
    EXPECT_EQ(DiaMsg_PieOther, "Other");
}

}  // namespace
