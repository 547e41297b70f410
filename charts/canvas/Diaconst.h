/*
 * Keeps the texts in a single macro table from which the code about them is generated. Here the
 * table is expanded into extern declarations; Diaconst.cpp expands the same table into the
 * definitions, the assignments and the clearing, so the four cannot drift apart. The variables are
 * empty strings until StartDiaconst or DiaSetConstants has run, so code that reads a text must
 * come after one of them. A text replaced at run time holds until the next DiaSetConstants or
 * until the last FinishDiaconst empties it.
 */
#pragma once
// Every text the chart library shows or formats with: error messages, default names,
// number formats and the captions of its editing tools. They are variables so that the
// rest of the library never spells a text itself and a translation could replace them;
// DiaSetConstants gives them their English texts again.
//
// DIA_CONSTANTS lists them in declaration order as X(variable, English text); texts are
// compiled to Windows-1251 like every literal of the program.
#include "platform/rtl/Types.h"

// To add a text, add one row; its declaration, definition, assignment and clearing follow from it.
// A variable name may appear only once, since a second row would define it twice, but equal texts
// are fine, as with "Line". Each row except the last ends in a backslash, and a // comment inside
// would swallow the remaining rows, because lines are joined before comments are removed. A
// replacement text must keep the %s and %d marks in number, kind and order, as in "Page %d of %d",
// and the pairs of caption and pattern split by | in the file filters.
#define DIA_CONSTANTS(X)                                                                              \
    X(DiaMsg_Test, "Test...")                                                                         \
    X(DiaMsg_LegendFirstValue, "First Legend Value must be > 0")                                     \
    X(DiaMsg_LegendColorWidth, "Legend Color Width must be between 0 and 100 %")                      \
    X(DiaMsg_SeriesSetDataSource, "No ParentChart to validate DataSource")                           \
    X(DiaMsg_SeriesInvDataSource, "No valid DataSource: %s")                                         \
    X(DiaMsg_FillSample, "FillSampleValues NumValues must be > 0")                                   \
    X(DiaMsg_AxisLogDateTime, "DateTime Axis cannot be Logarithmic")                                 \
    X(DiaMsg_AxisLogNotPositive, "Logarithmic Axis Min and Max values should be >= 0")               \
    X(DiaMsg_AxisLabelSep, "Labels Separation % must be greater than 0")                             \
    X(DiaMsg_AxisIncrementNeg, "Axis increment must be >= 0")                                        \
    X(DiaMsg_AxisMinMax, "Axis Minimum Value must be <= Maximum")                                    \
    X(DiaMsg_AxisMaxMin, "Axis Maximum Value must be >= Minimum")                                    \
    X(DiaMsg_AxisLogBase, "Axis Logarithmic Base should be <> 1 and > 0")                            \
    X(DiaMsg_MaxPointsPerPage, "MaxPointsPerPage must be >= 0")                                      \
    X(DiaMsg_3dPercent, "3D effect percent must be between %d and %d")                               \
    X(DiaMsg_CircularSeries, "Circular Series dependences are not allowed")                          \
    X(DiaMsg_WarningHiColor, "A display of 16k colours or more shows charts better")                 \
    X(DiaMsg_DefaultPercentOf, "%s of %s")                                                           \
    X(DiaMsg_DefaultPercentOf2, "%s\rof %s")                                                         \
    X(DiaMsg_DefPercentFormat, "##0.## %")                                                           \
    X(DiaMsg_DefValueFormat, "#,##0.###")                                                            \
    X(DiaMsg_DefLogValueFormat, "#.0 \"x10\" E+0")                                                   \
    X(DiaMsg_AxisTitle, "Axis Title")                                                                \
    X(DiaMsg_AxisLabels, "Axis Labels")                                                              \
    X(DiaMsg_RefreshInterval, "Refresh Interval must be between 0 and 60")                           \
    X(DiaMsg_SeriesParentNoSelf, "A series cannot be its own parent chart")                          \
    X(DiaMsg_GalleryLine, "Line")                                                                    \
    X(DiaMsg_GalleryPoint, "Point")                                                                  \
    X(DiaMsg_GalleryArea, "Area")                                                                    \
    X(DiaMsg_GalleryBar, "Bar")                                                                      \
    X(DiaMsg_GalleryHorizBar, "Horiz. Bar")                                                          \
    X(DiaMsg_Stack, "Stack")                                                                         \
    X(DiaMsg_GalleryPie, "Pie")                                                                      \
    X(DiaMsg_GalleryCircled, "Circled")                                                              \
    X(DiaMsg_GalleryFastLine, "Fast Line")                                                           \
    X(DiaMsg_GalleryHorizLine, "Horiz. Line")                                                        \
    X(DiaMsg_PieSample1, "Cars")                                                                     \
    X(DiaMsg_PieSample2, "Phones")                                                                   \
    X(DiaMsg_PieSample3, "Tables")                                                                   \
    X(DiaMsg_PieSample4, "Monitors")                                                                 \
    X(DiaMsg_PieSample5, "Lamps")                                                                    \
    X(DiaMsg_PieSample6, "Keyboards")                                                                \
    X(DiaMsg_PieSample7, "Bikes")                                                                    \
    X(DiaMsg_PieSample8, "Chairs")                                                                   \
    X(DiaMsg_GalleryLogoFont, "Courier New")                                                         \
    X(DiaMsg_Editing, "Editing %s")                                                                  \
    X(DiaMsg_GalleryStandard, "Standard")                                                            \
    X(DiaMsg_GalleryExtended, "Extended")                                                            \
    X(DiaMsg_GalleryFunctions, "Functions")                                                          \
    X(DiaMsg_EditChart, "E&dit Chart...")                                                            \
    X(DiaMsg_PrintPreview, "&Print Preview...")                                                      \
    X(DiaMsg_ExportChart, "E&xport Chart...")                                                        \
    X(DiaMsg_CustomAxes, "Custom Axes...")                                                           \
    X(DiaMsg_InvalidEditorClass, "%s: Invalid Editor Class: %s")                                     \
    X(DiaMsg_MissingEditorClass, "%s: has no Editor Dialog")                                         \
    X(DiaMsg_GalleryArrow, "Arrow")                                                                  \
    X(DiaMsg_ExpFinish, "&Finish")                                                                   \
    X(DiaMsg_ExpNext, "&Next >")                                                                     \
    X(DiaMsg_GalleryGantt, "Gantt")                                                                  \
    X(DiaMsg_GanttSample1, "Design")                                                                 \
    X(DiaMsg_GanttSample2, "Prototyping")                                                            \
    X(DiaMsg_GanttSample3, "Development")                                                            \
    X(DiaMsg_GanttSample4, "Sales")                                                                  \
    X(DiaMsg_GanttSample5, "Marketing")                                                              \
    X(DiaMsg_GanttSample6, "Testing")                                                                \
    X(DiaMsg_GanttSample7, "Manufacturing")                                                          \
    X(DiaMsg_GanttSample8, "Debugging")                                                              \
    X(DiaMsg_GanttSample9, "New Version")                                                            \
    X(DiaMsg_GanttSample10, "Banking")                                                               \
    X(DiaMsg_ChangeSeriesTitle, "Change Series Title")                                               \
    X(DiaMsg_NewSeriesTitle, "New Series Title:")                                                    \
    X(DiaMsg_DateTime, "DateTime")                                                                   \
    X(DiaMsg_TopAxis, "Top Axis")                                                                    \
    X(DiaMsg_BottomAxis, "Bottom Axis")                                                              \
    X(DiaMsg_LeftAxis, "Left Axis")                                                                  \
    X(DiaMsg_RightAxis, "Right Axis")                                                                \
    X(DiaMsg_SureToDelete, "Delete %s ?")                                                            \
    X(DiaMsg_DateTimeFormat, "DateTime Format:")                                                     \
    X(DiaMsg_Default, "Default")                                                                     \
    X(DiaMsg_ValuesFormat, "Values Format:")                                                         \
    X(DiaMsg_Maximum, "Maximum")                                                                     \
    X(DiaMsg_Minimum, "Minimum")                                                                     \
    X(DiaMsg_DesiredIncrement, "Desired %s Increment")                                               \
    X(DiaMsg_IncorrectMaxMinValue, "Incorrect value. Reason: %s")                                    \
    X(DiaMsg_EnterDateTime, "Enter [Number of Days] [hh:mm:ss]")                                     \
    X(DiaMsg_SureToApply, "Apply Changes ?")                                                         \
    X(DiaMsg_SelectedSeries, "(Selected Series)")                                                    \
    X(DiaMsg_RefreshData, "&Refresh Data")                                                           \
    X(DiaMsg_DefaultFontSize, "8")                                                                   \
    X(DiaMsg_DefaultEditorSize, "414")                                                               \
    X(DiaMsg_DefaultEditorHeight, "347")                                                             \
    X(DiaMsg_FunctionAdd, "Add")                                                                     \
    X(DiaMsg_FunctionSubtract, "Subtract")                                                           \
    X(DiaMsg_FunctionMultiply, "Multiply")                                                           \
    X(DiaMsg_FunctionDivide, "Divide")                                                               \
    X(DiaMsg_FunctionHigh, "High")                                                                   \
    X(DiaMsg_FunctionLow, "Low")                                                                     \
    X(DiaMsg_FunctionAverage, "Average")                                                             \
    X(DiaMsg_GalleryShape, "Shape")                                                                  \
    X(DiaMsg_GalleryBubble, "Bubble")                                                                \
    X(DiaMsg_FunctionNone, "Copy")                                                                   \
    X(DiaMsg_None, "(none)")                                                                         \
    X(DiaMsg_PrivateDeclarations, "{ Private declarations }")                                        \
    X(DiaMsg_PublicDeclarations, "{ Public declarations }")                                          \
    X(DiaMsg_DefaultFontName, "Arial")                                                               \
    X(DiaMsg_CheckPointerSize, "Pointer size must be greater than zero")                             \
    X(DiaMsg_About, "Abo&ut...")                                                                     \
    X(tcAdditional, "Additional")                                                                    \
    X(tcDControls, "Data Controls")                                                                  \
    X(tcQReport, "QReport")                                                                          \
    X(DiaMsg_DataSet, "Dataset")                                                                     \
    X(DiaMsg_AskDataSet, "&Dataset:")                                                                \
    X(DiaMsg_SingleRecord, "Single Record")                                                          \
    X(DiaMsg_AskDataSource, "&DataSource:")                                                          \
    X(DiaMsg_Summary, "Summary")                                                                     \
    X(DiaMsg_FunctionPeriod, "Function Period should be >= 0")                                       \
    X(DiaMsg_WizardTab, "Business")                                                                  \
    X(DiaMsg_DiaChartWizard, "Dia Chart Wizard")                                                     \
    X(DiaMsg_ClearImage, "Clea&r")                                                                   \
    X(DiaMsg_BrowseImage, "B&rowse...")                                                              \
    X(DiaMsg_WizardSureToClose, "Are you sure that you want to close the wizard?")                   \
    X(DiaMsg_FieldNotFound, "Field %s does not exist")                                               \
    X(DiaMsg_DepthAxis, "Depth Right")                                                               \
    X(DiaMsg_PieOther, "Other")                                                                      \
    X(DiaMsg_ShapeGallery1, "abc")                                                                   \
    X(DiaMsg_ShapeGallery2, "123")                                                                   \
    X(DiaMsg_ValuesX, "X")                                                                           \
    X(DiaMsg_ValuesY, "Y")                                                                           \
    X(DiaMsg_ValuesPie, "Pie")                                                                       \
    X(DiaMsg_ValuesBar, "Bar")                                                                       \
    X(DiaMsg_ValuesAngle, "Angle")                                                                   \
    X(DiaMsg_ValuesGanttStart, "Start")                                                              \
    X(DiaMsg_ValuesGanttEnd, "End")                                                                  \
    X(DiaMsg_ValuesGanttNextTask, "NextTask")                                                        \
    X(DiaMsg_ValuesBubbleRadius, "Radius")                                                           \
    X(DiaMsg_ValuesArrowEndX, "EndX")                                                                \
    X(DiaMsg_ValuesArrowEndY, "EndY")                                                                \
    X(DiaMsg_Legend, "Legend")                                                                       \
    X(DiaMsg_Title, "Title")                                                                         \
    X(DiaMsg_Foot, "Footer")                                                                         \
    X(DiaMsg_Period, "Period")                                                                       \
    X(DiaMsg_PeriodRange, "Period range")                                                            \
    X(DiaMsg_CalcPeriod, "Calculate %s every:")                                                      \
    X(DiaMsg_SmallDotsPen, "Small Dots")                                                             \
    X(DiaMsg_ChartAxesCategoryName, "Chart Axes")                                                    \
    X(DiaMsg_ChartAxesCategoryDesc, "Properties and events of the chart's axes")                     \
    X(DiaMsg_ChartWallsCategoryName, "Chart Walls")                                                  \
    X(DiaMsg_ChartWallsCategoryDesc, "Properties and events of the chart's walls")                   \
    X(DiaMsg_ChartTitlesCategoryName, "Chart Titles")                                                \
    X(DiaMsg_ChartTitlesCategoryDesc, "Properties and events of the chart's titles")                 \
    X(DiaMsg_Chart3DCategoryName, "Chart 3D")                                                        \
    X(DiaMsg_Chart3DCategoryDesc, "Properties and events of the chart's 3D view")                    \
    X(DiaMsg_CustomAxesEditor, "Custom ")                                                            \
    X(DiaMsg_Series, "Series")                                                                       \
    X(DiaMsg_SeriesList, "Series...")                                                                \
    X(DiaMsg_PageOfPages, "Page %d of %d")                                                           \
    X(DiaMsg_FileSize, "%d bytes")                                                                   \
    X(DiaMsg_First, "First")                                                                         \
    X(DiaMsg_Prior, "Prior")                                                                         \
    X(DiaMsg_Next, "Next")                                                                           \
    X(DiaMsg_Last, "Last")                                                                           \
    X(DiaMsg_Insert, "Insert")                                                                       \
    X(DiaMsg_Delete, "Delete")                                                                       \
    X(DiaMsg_Edit, "Edit")                                                                           \
    X(DiaMsg_Post, "Post")                                                                           \
    X(DiaMsg_Cancel, "Cancel")                                                                       \
    X(DiaMsg_All, "(all)")                                                                           \
    X(DiaMsg_Index, "Index")                                                                         \
    X(DiaMsg_Text, "Text")                                                                           \
    X(DiaMsg_AsBMP, "as &Bitmap")                                                                    \
    X(DiaMsg_BMPFilter, "Bitmaps (*.bmp)|*.bmp")                                                     \
    X(DiaMsg_AsEMF, "as &Metafile")                                                                  \
    X(DiaMsg_EMFFilter, "Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf")                  \
    X(DiaMsg_ExportPanelNotSet, "Panel property is not set in Export format")                        \
    X(DiaMsg_Normal, "Normal")                                                                       \
    X(DiaMsg_NoBorder, "No Border")                                                                  \
    X(DiaMsg_Dotted, "Dotted")                                                                       \
    X(DiaMsg_Colors, "Colors")                                                                       \
    X(DiaMsg_Filled, "Filled")                                                                       \
    X(DiaMsg_Marks, "Marks")                                                                         \
    X(DiaMsg_Stairs, "Stairs")                                                                       \
    X(DiaMsg_Points, "Points")                                                                       \
    X(DiaMsg_Height, "Height")                                                                       \
    X(DiaMsg_Hollow, "Hollow")                                                                       \
    X(DiaMsg_Point2D, "Point 2D")                                                                    \
    X(DiaMsg_Triangle, "Triangle")                                                                   \
    X(DiaMsg_Star, "Star")                                                                           \
    X(DiaMsg_Circle, "Circle")                                                                       \
    X(DiaMsg_DownTri, "Down Tri.")                                                                   \
    X(DiaMsg_Cross, "Cross")                                                                         \
    X(DiaMsg_Diamond, "Diamond")                                                                     \
    X(DiaMsg_NoLines, "No Lines")                                                                    \
    X(DiaMsg_Stack100, "Stack 100%")                                                                 \
    X(DiaMsg_Pyramid, "Pyramid")                                                                     \
    X(DiaMsg_Ellipse, "Ellipse")                                                                     \
    X(DiaMsg_InvPyramid, "Inv. Pyramid")                                                             \
    X(DiaMsg_Sides, "Sides")                                                                         \
    X(DiaMsg_SideAll, "Side All")                                                                    \
    X(DiaMsg_Patterns, "Patterns")                                                                   \
    X(DiaMsg_Exploded, "Exploded")                                                                   \
    X(DiaMsg_Shadow, "Shadow")                                                                       \
    X(DiaMsg_SemiPie, "Semi Pie")                                                                    \
    X(DiaMsg_Rectangle, "Rectangle")                                                                 \
    X(DiaMsg_VertLine, "Vert.Line")                                                                  \
    X(DiaMsg_HorizLine, "Horiz.Line")                                                                \
    X(DiaMsg_Line, "Line")                                                                           \
    X(DiaMsg_Cube, "Cube")                                                                           \
    X(DiaMsg_DiagCross, "Diag.Cross")                                                                \
    X(DiaMsg_CanNotFindTempPath, "Cannot find the temporary folder")                                 \
    X(DiaMsg_CanNotCreateTempChart, "Cannot create a temporary file")                                \
    X(DiaMsg_CanNotEmailChart, "Cannot send the chart by mail. Mail error: %d")                      \
    X(DiaMsg_SeriesDelete, "Series Delete: ValueIndex %d out of bounds (0 to %d).")                  \
    X(DiaMsg_NoSeriesSelected, "No Series selected")                                                 \
    X(DiaMsg_CannotLoadChartFromURL, "Error code: %d loading the chart from address: %s")            \
    X(DiaMsg_CannotLoadSeriesDataFromURL, "Error code: %d loading series data from address: %s")     \
    X(DiaMsg_AsJPEG, "as &JPEG")                                                                     \
    X(DiaMsg_JPEGFilter, "JPEG files (*.jpg)|*.jpg")                                                 \
    X(DiaMsg_AsGIF, "as &GIF")                                                                       \
    X(DiaMsg_GIFFilter, "GIF files (*.gif)|*.gif")                                                   \
    X(DiaMsg_AsPNG, "as &PNG")                                                                       \
    X(DiaMsg_PNGFilter, "PNG files (*.png)|*.png")                                                   \
    X(DiaMsg_AsPCX, "as PC&X")                                                                       \
    X(DiaMsg_PCXFilter, "PCX files (*.pcx)|*.pcx")                                                   \
    X(DiaMsg_AsVML, "as &VML (HTM)")                                                                 \
    X(DiaMsg_VMLFilter, "VML files (*.htm)|*.htm")                                                   \
    X(DiaMsg_AskLanguage, "&Language...")                                                            \
    X(DiaMsg_TextFile, "Text File")                                                                  \
    X(DiaMsg_Gradient, "Gradient")                                                                   \
    X(DiaMsg_WantToSave, "Do you want to save %s?")                                                  \
    X(DiaMsg_NativeFilter, "Chart files (*.dch)|*.dch")                                              \
    X(DiaMsg_Property, "Property")                                                                   \
    X(DiaMsg_Value, "Value")                                                                         \
    X(DiaMsg_Yes, "Yes")                                                                             \
    X(DiaMsg_No, "No")                                                                               \
    X(DiaMsg_Image, "(image)")                                                                       \
    X(DiaMsg_FunctionCustom, "y = f(x)")                                                             \
    X(DiaMsg_AsPDF, "as &PDF")                                                                       \
    X(DiaMsg_PDFFilter, "PDF files (*.pdf)|*.pdf")                                                   \
    X(DiaMsg_AsPS, "as PostScript")                                                                  \
    X(DiaMsg_PSFilter, "PostScript files (*.eps)|*.eps")                                             \
    X(DiaMsg_GalleryHorizArea, "Horizontal\rArea")                                                   \
    X(DiaMsg_SelfStack, "Self Stacked")                                                              \
    X(DiaMsg_DarkPen, "Dark Border")                                                                 \
    X(DiaMsg_SelectFolder, "Select folder")                                                          \
    X(DiaMsg_BDEAlias, "&Alias:")                                                                    \
    X(DiaMsg_ADOConnection, "&Connection:")                                                          \
    X(DiaMsg_Apply, "&Apply")                                                                        \
    X(DiaMsg_AddNewGroup, "Add new group")                                                           \
    X(DiaMsg_ChangeGroupName, "Change group name")                                                   \
    X(DiaMsg_GroupName, "Group name:")                                                               \
    X(DiaMsg_FunctionMedian, "Median")                                                               \
    X(DiaMsg_FunctionMode, "Mode")                                                                   \
    X(DiaMsg_Options, "Options")                                                                     \
    X(DiaMsg_DepthTopAxis, "Depth Top")                                                              \
    X(DiaMsg_View2D, "2D")                                                                           \
    X(DiaMsg_Outline, "Outline")                                                                     \
    X(DiaMsg_TextFilter1, "Comma")                                                                   \
    X(DiaMsg_TextFilter2, "Space")                                                                   \
    X(DiaMsg_TextFilter3, "Tab")                                                                     \
    X(DiaMsg_TextFilter4, "Colon")                                                                   \
    X(DiaMsg_TextFilter5, "Custom")                                                                  \
    X(DiaMsg_XMLFilter, "XML files (*.xml)|*.xml")                                                   \
    X(DiaMsg_HTMLFilter, "HTML files (*.htm)|*.htm")                                                 \
    X(DiaMsg_ExcelFilter, "Spreadsheet files (*.xls)|*.xls")                                         \
    X(DiaMsg_ViewOrthoRight, "Orthogonal Right")                                                     \
    X(DiaMsg_ViewOrthoLeft, "Orthogonal Left")                                                       \
    X(DiaMsg_View3DFront, "3D Front")                                                                \
    X(DiaMsg_View3DRight, "3D Right")                                                                \
    X(DiaMsg_View3DLeft, "3D Left")                                                                  \
    X(DiaMsg_AsSVG, "as &SVG")                                                                       \
    X(DiaMsg_SVGFilter, "SVG files (*.svg)|*.svg")                                                   \
    X(DiaMsg_SubTitle, "SubTitle")                                                                   \
    X(DiaMsg_SubFoot, "SubFoot")                                                                     \
    X(DiaMsg_FunctionSubset, "Subset")                                                               \
    X(DiaMsg_Hexagon, "Hexagon")                                                                     \
    X(DiaMsg_AntiAlias, "Antialias")                                                                 \
    X(DiaMsg_Percent, "Percent")                                                                     \
    X(DiaMsg_Smooth, "Smooth")                                                                       \
    X(DiaMsg_Blur, "Blur")                                                                           \
    X(DiaMsg_Width, "Width")                                                                         \
    X(DiaMsg_Resize, "Resize")                                                                       \
    X(DiaMsg_Left, "Left")                                                                           \
    X(DiaMsg_Top, "Top")                                                                             \
    X(DiaMsg_Crop, "Crop")                                                                           \
    X(DiaMsg_Invert, "Invert")                                                                       \
    X(DiaMsg_GrayScale, "Gray scale")                                                                \
    X(DiaMsg_Mosaic, "Mosaic")                                                                       \
    X(DiaMsg_Flip, "Flip")                                                                           \
    X(DiaMsg_Reverse, "Reverse")                                                                     \
    X(DiaMsg_Brightness, "Brightness")                                                               \
    X(DiaMsg_Color, "Color")                                                                         \
    X(DiaMsg_HueLumSat, "Hue,Lum,Sat")                                                               \
    X(DiaMsg_Sharpen, "Sharpen")                                                                     \
    X(DiaMsg_GammaCorrection, "Gamma correction")                                                    \
    X(DiaMsg_Emboss, "Emboss")                                                                       \
    X(DiaMsg_Contrast, "Contrast")                                                                   \
    X(DiaMsg_Rotate, "Rotate")                                                                       \
    X(DiaMsg_Back, "Back")                                                                           \
    X(DiaMsg_Autosize, "Autosize")                                                                   \
    X(DiaMsg_Mirror, "Mirror")                                                                       \
    X(DiaMsg_Columns, "Columns")                                                                     \
    X(DiaMsg_Rows, "Rows")                                                                           \
    X(DiaMsg_Tile, "Tile")                                                                           \
    X(DiaMsg_Bevel, "Bevel")                                                                         \
    X(DiaMsg_Zoom, "Zoom")                                                                           \
    X(DiaMsg_ThemeDefault, "Default")                                                                \
    X(DiaMsg_ThemeExcel, "Spreadsheet")                                                              \
    X(DiaMsg_ThemeVictorian, "Victorian")                                                            \
    X(DiaMsg_ThemePastels, "Pastels")                                                                \
    X(DiaMsg_ThemeSolid, "Solid")                                                                    \
    X(DiaMsg_ThemeClassic, "Classic")                                                                \
    X(DiaMsg_ThemeWeb, "Web")                                                                        \
    X(DiaMsg_ThemeModern, "Modern")                                                                  \
    X(DiaMsg_ThemeRainbow, "Rainbow")                                                                \
    X(DiaMsg_ThemeWinXP, "Soft Blue")                                                                \
    X(DiaMsg_ThemeMacOS, "Silver")                                                                   \
    X(DiaMsg_ThemeWinVista, "Crystal")                                                               \
    X(DiaMsg_ThemeGrayScale, "Gray scale")                                                           \
    X(DiaMsg_ThemeOpera, "Scarlet")                                                                  \
    X(DiaMsg_ThemeWarm, "Warm")                                                                      \
    X(DiaMsg_ThemeCool, "Cool")                                                                      \
    X(DiaMsg_ThemeDiaChart, "Dia Chart")                                                             \
    X(DiaMsg_MenuFilters, "Filters...")                                                              \
    X(DiaMsg_CrossTab, "Cross Tab")                                                                  \
    X(DiaMsg_DBSumEditCaption, "Database Summary")                                                   \
    X(DiaMsg_AsFlex, "as S&WF")                                                                      \
    X(DiaMsg_FlexFilter, "SWF files (*.swf)|*.swf")                                                  \
    X(DiaMsg_AsXAML, "as &XAML")                                                                     \
    X(DiaMsg_XAMLFilter, "XAML files (*.xaml)|*.xaml")                                               \
    X(DiaMsg_SelectTmpFolder, "Select the temporary folder")                                         \
    X(DiaMsg_PathAdobeFlexCompiler, "Folder of the movie compiler:")                                 \
    X(DiaPolarDegreeSymbol, "°")                                                                     \
    X(DiaMsg_NewChart, "New Chart")                                                                  \
    X(DiaMsg_RenameChart, "Rename Chart")                                                            \
    X(DiaMsg_ChartName, "Chart name:")                                                               \
    X(DiaMsg_SelectTextFile, "Select text file")                                                     \
    X(DiaMsg_SaveTextFile, "Save text file")                                                         \
    X(DiaMsg_RecordVideo, "Record video...")

// Uses only the name of a row and drops the text, so changing a text changes no declaration. The
// extern matters: this header may be included in many units, while the one object behind each name
// is defined in Diaconst.cpp. The semicolon belongs to this helper because the rows of the table
// carry none.
#define DIA_DECLARE_CONSTANT(Name, Text) extern String Name;
// The first row becomes "extern String DiaMsg_Test;" and the others follow in the same way. The
// helper is undefined right after its use, but DIA_CONSTANTS has to stay defined, because
// Diaconst.cpp expands it again with helpers of its own.
DIA_CONSTANTS(DIA_DECLARE_CONSTANT)
#undef DIA_DECLARE_CONSTANT

// Gives every text its English value again.
void DiaSetConstants();

// The unit's start-up and end, counted: the first start assigns the texts, the end that
// balances the last start clears every one of them.
void StartDiaconst();
// Call it once for each StartDiaconst; while another start is still open, the texts stay in place.
// After the last one the variables still exist but hold empty strings, so nothing should read a
// text from then on, until a new StartDiaconst fills them again. A call without an open start does
// nothing.
void FinishDiaconst();
