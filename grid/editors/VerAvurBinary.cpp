// The binary cell format: its record classes, the writer and the reader.
#include "grid/editors/VerAvurBinary.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "grid/VerObjFilePicture.h"
#include "grid/VerObjIntList.h"
#include "grid/editors/VerAvurFileSupport.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Icon.h"
#include "platform/gfx/Picture.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DecodeBudget.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TypInfo.h"

namespace {

// An enumeration's value read from a block: one it does not have is the reading error.
template <typename E>
E BinEnum(Integer Value, E Last) {
    // Relies on the enumeration running from 0 to Last without gaps. The check comes before the
    // cast, so no value outside the enumeration reaches a setter.
    if (Value < 0 || Value > Integer(Last)) throw EReadError("Invalid property value");
    return E(Value);
}

// ---- the records ----

class TGridPropIO : public TComponent {
public:
    using TComponent::TComponent;
    // The counts describe the saved rectangle, not the whole grid. ID is the saving grid's
    // GridBinID; it is handed on in the header and plays no part in loading.
    Integer ColCount = 0, RowCount = 0, ID = 0;
    // Comma lists with one number for each column or row of the rectangle, made by BinJoin and
    // read back by BinNumbers.
    String ColWidths, RowHeights;
    // Tells the loader to clear and resize the grid instead of placing the cells into it as it
    // stands.
    bool FullGrid = false;
    const TPropList& PublishedProperties() const override {
        using T = TGridPropIO;
        // Built on the first call and shared by all records of the class, which is why the
        // accessors take the object as a parameter. The names are part of the stored format: a
        // block holding a name the record lacks fails to read, so renaming one breaks existing
        // files.
        static const TPropList List =
            TPublisher<T>(TComponent::PublishedProperties())
                .Integer("ColCount", [](T* o) { return o->ColCount; }, [](T* o, Integer v) { o->ColCount = v; })
                .Integer("RowCount", [](T* o) { return o->RowCount; }, [](T* o, Integer v) { o->RowCount = v; })
                .Str("ColWidths", [](T* o) { return o->ColWidths; }, [](T* o, const String& v) { o->ColWidths = v; })
                .Str("RowHeights", [](T* o) { return o->RowHeights; }, [](T* o, const String& v) { o->RowHeights = v; })
                .Boolean("FullGrid", [](T* o) { return o->FullGrid; }, [](T* o, bool v) { o->FullGrid = v; })
                .Integer("ID", [](T* o) { return o->ID; }, [](T* o, Integer v) { o->ID = v; })
                .List();
        return List;
    }
};

// One record for each cell that has text or properties. HasProp announces that a TGridCellPropIO
// record follows directly.
class TGridCellIO : public TComponent {
public:
    using TComponent::TComponent;
    // Only 16 bits wide, so the writer leaves out cells beyond 32767 instead of letting their
    // coordinates wrap.
    SmallInt Col = 0, Row = 0;
    String Cell;
    bool HasProp = false;
    const TPropList& PublishedProperties() const override {
        using T = TGridCellIO;
        static const TPropList List =
            TPublisher<T>(TComponent::PublishedProperties())
                .Integer("Col", [](T* o) { return o->Col; }, [](T* o, SmallInt v) { o->Col = v; })
                .Integer("Row", [](T* o) { return o->Row; }, [](T* o, SmallInt v) { o->Row = v; })
                .Str("Cell", [](T* o) { return o->Cell; }, [](T* o, const String& v) { o->Cell = v; })
                .Boolean("HasProp", [](T* o) { return o->HasProp; }, [](T* o, bool v) { o->HasProp = v; })
                .List();
        return List;
    }
};

// A cell property record's streamed face: its published settings in their order. The
// application's object and control are references the stream cannot carry.
class TCellPropsFace : public TPersistent {
public:
    explicit TCellPropsFace(TCellProperties* P) : Props(P) {}
    // Borrowed, not owned. The accessors work straight on this object, so reading a record fills
    // it in place, and it must outlive the face.
    TCellProperties* Props;
    const TPropList& PublishedProperties() const override {
        using T = TCellPropsFace;
        // Enumerations go through BinEnum and raise on an unknown value. Colours and sizes are
        // passed to the setters as read, and the font style travels as its bit set.
        static const TPropList List =
            TPublisher<T>(TPersistent::PublishedProperties())
                .Boolean("IsBaseCell", [](T* o) { return o->Props->IsBaseCell(); },
                         [](T* o, bool v) { o->Props->SetIsBaseCell(v); })
                .Integer("CellSpanX", [](T* o) { return Integer(o->Props->CellSpanX()); },
                         [](T* o, Integer v) { o->Props->SetCellSpanX(v); })
                .Integer("CellSpanY", [](T* o) { return Integer(o->Props->CellSpanY()); },
                         [](T* o, Integer v) { o->Props->SetCellSpanY(v); })
                .Integer("OwnerCol", [](T* o) { return Integer(o->Props->OwnerCol()); },
                         [](T* o, Integer v) { o->Props->SetOwnerCol(v); })
                .Integer("OwnerRow", [](T* o) { return Integer(o->Props->OwnerRow()); },
                         [](T* o, Integer v) { o->Props->SetOwnerRow(v); })
                .Integer("Alignment", [](T* o) { return Integer(o->Props->Alignment()); },
                         [](T* o, Integer v) { o->Props->SetAlignment(BinEnum(v, taCenter)); })
                .Integer("BorderColor", [](T* o) { return Integer(o->Props->BorderColor()); },
                         [](T* o, Integer v) { o->Props->SetBorderColor(TColor(v)); })
                .Integer("BorderWidth", [](T* o) { return Integer(o->Props->BorderWidth()); },
                         [](T* o, Integer v) { o->Props->SetBorderWidth(v); })
                .Integer("BrushColor", [](T* o) { return Integer(o->Props->BrushColor()); },
                         [](T* o, Integer v) { o->Props->SetBrushColor(TColor(v)); })
                .Integer("BrushColorTo", [](T* o) { return Integer(o->Props->BrushColorTo()); },
                         [](T* o, Integer v) { o->Props->SetBrushColorTo(TColor(v)); })
                .Integer("BrushStyle", [](T* o) { return Integer(o->Props->BrushStyle()); },
                         [](T* o, Integer v) { o->Props->SetBrushStyle(BinEnum(v, bsDiagCross)); })
                .Integer("FontColor", [](T* o) { return Integer(o->Props->FontColor()); },
                         [](T* o, Integer v) { o->Props->SetFontColor(TColor(v)); })
                .Str("FontName", [](T* o) { return o->Props->FontName(); },
                     [](T* o, const String& v) { o->Props->SetFontName(v); })
                .Integer("FontSize", [](T* o) { return Integer(o->Props->FontSize()); },
                         [](T* o, Integer v) { o->Props->SetFontSize(v); })
                .Integer("FontStyle", [](T* o) { return Integer(o->Props->FontStyle().bits()); },
                         [](T* o, Integer v) { o->Props->SetFontStyle(TFontStyles::fromBits(std::uint32_t(v))); })
                .Integer("Editor", [](T* o) { return Integer(o->Props->Editor()); },
                         [](T* o, Integer v) { o->Props->SetEditor(BinEnum(v, edUniComboList)); })
                .Boolean("ReadOnly", [](T* o) { return o->Props->ReadOnly(); },
                         [](T* o, bool v) { o->Props->SetReadOnly(v); })
                .Integer("VAlignment", [](T* o) { return Integer(o->Props->VAlignment()); },
                         [](T* o, Integer v) { o->Props->SetVAlignment(BinEnum(v, vtaBottom)); })
                .Boolean("WordWrap", [](T* o) { return o->Props->WordWrap(); },
                         [](T* o, bool v) { o->Props->SetWordWrap(v); })
                .Integer("NodeLevel", [](T* o) { return Integer(o->Props->NodeLevel()); },
                         [](T* o, Integer v) { o->Props->SetNodeLevel(v); })
                .List();
        return List;
    }
};

// The second record of a cell. HasGraphic announces that a TGridGraphicIO record comes next.
class TGridCellPropIO : public TComponent {
public:
    TGridCellPropIO(TComponent* AOwner, TCellProperties* P) : TComponent(AOwner), Face(P) {}
    // Held by value and published by address, so the nested settings are read directly into the
    // properties object given to the constructor.
    TCellPropsFace Face;
    bool HasGraphic = false;
    const TPropList& PublishedProperties() const override {
        using T = TGridCellPropIO;
        static const TPropList List =
            TPublisher<T>(TComponent::PublishedProperties())
                .Object("CellProperties", [](T* o) { return &o->Face; })
                .Boolean("HasGraphic", [](T* o) { return o->HasGraphic; }, [](T* o, bool v) { o->HasGraphic = v; })
                .List();
        return List;
    }
};

class TCellGraphicFace : public TPersistent {
public:
    explicit TCellGraphicFace(TCellGraphic* G) : G(G) {}
    // Borrowed in the same way: the caller keeps the graphic alive while the record is in use.
    TCellGraphic* G;
    const TPropList& PublishedProperties() const override {
        using T = TCellGraphicFace;
        // CellCreated is stored for every kind, but for kinds with an object record the loader
        // ignores the stored flag and sets it once the object is in place.
        static const TPropList List =
            TPublisher<T>(TPersistent::PublishedProperties())
                .Integer("CellType", [](T* o) { return Integer(o->G->CellType()); },
                         [](T* o, Integer v) { o->G->SetCellType(BinEnum(v, ctSummary)); })
                .Integer("CellVAlign", [](T* o) { return Integer(o->G->CellVAlign()); },
                         [](T* o, Integer v) { o->G->SetCellVAlign(BinEnum(v, vaFull)); })
                .Integer("CellHAlign", [](T* o) { return Integer(o->G->CellHAlign()); },
                         [](T* o, Integer v) { o->G->SetCellHAlign(BinEnum(v, haFull)); })
                .Integer("CellIndex", [](T* o) { return o->G->CellIndex(); },
                         [](T* o, Integer v) { o->G->SetCellIndex(v); })
                .Boolean("CellTransparent", [](T* o) { return o->G->CellTransparent(); },
                         [](T* o, bool v) { o->G->SetCellTransparent(v); })
                .Boolean("CellCreated", [](T* o) { return o->G->CellCreated(); },
                         [](T* o, bool v) { o->G->SetCellCreated(v); })
                .Boolean("CellBoolean", [](T* o) { return o->G->CellBoolean(); },
                         [](T* o, bool v) { o->G->SetCellBoolean(v); })
                .Integer("CellAngle", [](T* o) { return o->G->CellAngle(); },
                         [](T* o, Integer v) { o->G->SetCellAngle(v); })
                .Float("CellValue", [](T* o) { return o->G->CellValue(); },
                       [](T* o, double v) { o->G->SetCellValue(v); })
                .Integer("CellErrFrom", [](T* o) { return o->G->CellErrFrom(); },
                         [](T* o, SmallInt v) { o->G->SetCellErrFrom(v); })
                .Integer("CellErrLen", [](T* o) { return o->G->CellErrLen(); },
                         [](T* o, SmallInt v) { o->G->SetCellErrLen(v); })
                .Str("CellText", [](T* o) { return o->G->CellText(); },
                     [](T* o, const String& v) { o->G->SetCellText(v); })
                .List();
        return List;
    }
};

// The third record of a cell, holding the graphic's plain settings. Its CellType decides whether
// an object record follows.
class TGridGraphicIO : public TComponent {
public:
    TGridGraphicIO(TComponent* AOwner, TCellGraphic* G) : TComponent(AOwner), Face(G) {}
    TCellGraphicFace Face;
    const TPropList& PublishedProperties() const override {
        using T = TGridGraphicIO;
        static const TPropList List = TPublisher<T>(TComponent::PublishedProperties())
                                          .Object("CellGraphic", [](T* o) { return &o->Face; })
                                          .List();
        return List;
    }
};

// The object records: each owns its object and hands it over with Take.
template <typename O>
class TGridObjectIO : public TComponent {
public:
    // The object exists from the start, because reading fills an existing object and does not make
    // one.
    explicit TGridObjectIO(TComponent* AOwner) : TComponent(AOwner), Object(new O) {}
    // Frees the object unless Take was called, so a read that raises halfway leaks nothing.
    ~TGridObjectIO() override { delete Object; }
    // The caller becomes the owner, and the destructor then deletes null, which does nothing. Call
    // it last, since the record has no object to publish afterwards.
    O* Take() {
        O* Result = Object;
        Object = nullptr;
        return Result;
    }
    O* Object;
};

// The classes differ only in the type they hold and the name they publish it under.
#define GRID_OBJECT_IO(Name, Type, Prop)                                                          \
    class Name : public TGridObjectIO<Type> {                                                     \
    public:                                                                                       \
        using TGridObjectIO<Type>::TGridObjectIO;                                                 \
        const TPropList& PublishedProperties() const override {                                   \
            static const TPropList List = TPublisher<Name>(TComponent::PublishedProperties())     \
                                              .Object(Prop, [](Name* o) { return o->Object; })    \
                                              .List();                                            \
            return List;                                                                          \
        }                                                                                         \
    };
// Four classes serve six cell types: a bit button shares the bitmap record, and radio items and
// image lists share the string list record.
GRID_OBJECT_IO(TGridBMPIO, TBitmap, "Bitmap")
GRID_OBJECT_IO(TGridIconIO, TIcon, "Icon")
GRID_OBJECT_IO(TGridPicIO, TPicture, "Picture")
GRID_OBJECT_IO(TGridSLIO, TStringList, "Strings")
#undef GRID_OBJECT_IO

// A file picture goes as its file name.
class TFilePictureFace : public TPersistent {
public:
    // Only the name is stored, not the picture's contents, so the file must still be reachable
    // when the block is loaded.
    String Filename;
    const TPropList& PublishedProperties() const override {
        using T = TFilePictureFace;
        static const TPropList List =
            TPublisher<T>(TPersistent::PublishedProperties())
                .Str("Filename", [](T* o) { return o->Filename; }, [](T* o, const String& v) { o->Filename = v; })
                .List();
        return List;
    }
};

// Not a TGridObjectIO, because it carries just a name; BinReadObject makes the TFilePicture
// itself.
class TGridFilePicIO : public TComponent {
public:
    using TComponent::TComponent;
    TFilePictureFace Face;
    const TPropList& PublishedProperties() const override {
        using T = TGridFilePicIO;
        static const TPropList List = TPublisher<T>(TComponent::PublishedProperties())
                                          .Object("Picture", [](T* o) { return &o->Face; })
                                          .List();
        return List;
    }
};

// ---- helpers ----

bool BinOwnsObjectRecord(TCellType T) {
    // Has to list exactly the kinds that BinWriteObject writes a record for and BinReadObject
    // reads one for. A kind missing on one side would leave its object record to be read as the
    // next cell.
    return T == ctBitmap || T == ctBitButton || T == ctIcon || T == ctRadio || T == ctImages || T == ctPicture ||
           T == ctFilePicture;
}

// The numbers of a comma list, each a strict decimal number; raises EConvertError for
// anything else.
std::vector<int> BinNumbers(const String& List) {
    std::vector<int> Result;
    // An empty list means no numbers; without this test it would count as one empty part and
    // raise.
    if (List.empty()) return Result;
    size_t Pos = 0;
    while (true) {
        const size_t Comma = List.find(',', Pos);
        const String Part = List.substr(Pos, Comma == String::npos ? String::npos : Comma - Pos);
        // "-5" passes, while "-", "+5", " 5" and an empty part do not, so "1,,2" and "10," both
        // raise.
        bool Digits = !Part.empty();
        for (size_t i = 0; i < Part.size(); ++i)
            if (!(Part[i] >= '0' && Part[i] <= '9') && !(i == 0 && Part[i] == '-' && Part.size() > 1)) Digits = false;
        if (!Digits) throw EConvertError("'" + Part + "' is not a valid integer value");
        Result.push_back(StrToInt(Part));
        // Leaves after the last part; the text behind a trailing comma still counts as a part and
        // is checked.
        if (Comma == String::npos) break;
        Pos = Comma + 1;
    }
    return Result;
}

// The widths 64 and 20 give "64,20", and no values give an empty text, both of which BinNumbers
// reads back.
String BinJoin(const std::vector<int>& Values) {
    String S;
    for (size_t i = 0; i < Values.size(); ++i) S += (i > 0 ? "," : "") + IntToStr(Values[i]);
    return S;
}

// Writes the object record that ends a cell's group. A kind whose object is null still writes a
// record with an empty object, because the reader goes by the cell type alone and expects one.
void BinWriteObject(TCellGraphic* G, TStream* Stream) {
    switch (G->CellType()) {
        case ctBitmap:
        case ctBitButton: {
            TGridBMPIO R(nullptr);
            // Assign copies into the record's own object, so the grid keeps its bitmap and the
            // record frees only the copy.
            if (G->Bitmap() != nullptr) R.Object->Assign(G->Bitmap());
            Stream->WriteComponent(&R);
            break;
        }
        case ctIcon: {
            TGridIconIO R(nullptr);
            if (G->Icon() != nullptr) R.Object->Assign(G->Icon());
            Stream->WriteComponent(&R);
            break;
        }
        case ctRadio: {
            TGridSLIO R(nullptr);
            if (G->RadioItems() != nullptr) R.Object->Assign(G->RadioItems());
            Stream->WriteComponent(&R);
            break;
        }
        case ctImages: {
            TGridSLIO R(nullptr);
            // The image numbers travel as comma text inside a string list; BinReadObject takes the
            // same path backwards.
            if (G->Images() != nullptr) R.Object->SetCommaText(G->Images()->GetStrValue());
            Stream->WriteComponent(&R);
            break;
        }
        case ctPicture: {
            TGridPicIO R(nullptr);
            if (G->Picture() != nullptr) R.Object->Assign(G->Picture());
            Stream->WriteComponent(&R);
            break;
        }
        case ctFilePicture: {
            TGridFilePicIO R(nullptr);
            if (G->FilePicture() != nullptr) R.Face.Filename = G->FilePicture()->Filename();
            Stream->WriteComponent(&R);
            break;
        }
        // The remaining kinds keep their whole content in the settings TCellGraphicFace has
        // already written.
        default:
            break;
    }
}

void BinRead(TStream* Stream, TComponent* Record);

// Reads the object record of a graphic of type T and gives it to G (when G is set).
void BinReadObject(TCellGraphic* G, TCellType T, int ACol, int ARow, TStream* Stream) {
    // Takes over Object in either case: it goes to the slot or is deleted. The graphic is marked
    // as created only after the slot holds the object, so a read that raises earlier leaves it
    // marked as having none.
    auto Put = [G](TCellSlot& Slot, TObject* Object) {
        if (G == nullptr) {
            delete Object;
            return;
        }
        Slot.SetObject(Object);
        G->SetCellCreated(true);
    };
    switch (T) {
        case ctBitmap:
        case ctBitButton: {
            TGridBMPIO R(nullptr);
            // Read even when G is null, since that moves the stream past the record; the record
            // then frees the unused bitmap itself.
            BinRead(Stream, &R);
            if (G != nullptr) Put(G->CellObjectSlot(), R.Take());
            break;
        }
        case ctIcon: {
            TGridIconIO R(nullptr);
            BinRead(Stream, &R);
            if (G != nullptr) Put(G->CellIconSlot(), R.Take());
            break;
        }
        case ctRadio: {
            TGridSLIO R(nullptr);
            BinRead(Stream, &R);
            if (G != nullptr) Put(G->CellObjectSlot(), R.Take());
            break;
        }
        case ctImages: {
            TGridSLIO R(nullptr);
            BinRead(Stream, &R);
            if (G != nullptr) {
                // Made for the target cell, not for the one the block was saved from.
                auto* List = new TIntList(ACol, ARow);
                try {
                    List->SetStrValue(R.Object->CommaText());
                } catch (...) {
                    // The slot does not own the list yet, so a text it cannot take must not leave
                    // it behind.
                    delete List;
                    throw;
                }
                Put(G->CellObjectSlot(), List);
            }
            break;
        }
        case ctPicture: {
            TGridPicIO R(nullptr);
            BinRead(Stream, &R);
            if (G != nullptr) Put(G->CellObjectSlot(), R.Take());
            break;
        }
        case ctFilePicture: {
            TGridFilePicIO R(nullptr);
            BinRead(Stream, &R);
            if (G != nullptr) {
                auto* P = new TFilePicture;
                try {
                    P->SetFilename(R.Face.Filename);
                } catch (const Exception&) {
                    // A file that is gone or unreadable: the picture keeps no file.
                }
                // The picture is stored even when its file could not be loaded, so the cell still
                // counts as created.
                Put(G->CellObjectSlot(), P);
            }
            break;
        }
        default:
            break;
    }
}

// Fewer than two bytes left count as the end of the block, so a single stray byte ends the reading
// without an error.
bool BinRemains(TStream* Stream) { return Stream->Size() - Stream->Position() >= 2; }

// Reads one record into Record: whatever the stream holds that is no such record (a
// wrong name, a property the record lacks or cannot take) is the reading error.
void BinRead(TStream* Stream, TComponent* Record) {
    // Stream errors keep their own class, while component and property errors become EReadError
    // with the same message. Other exceptions pass through unchanged.
    try {
        Stream->ReadComponent(Record);
    } catch (const EStreamError&) {
        throw;
    } catch (const EComponentError& E) {
        throw EReadError(E.Message());
    } catch (const EPropertyError& E) {
        throw EReadError(E.Message());
    }
}

}  // namespace

// A window handle cut to an int, so it identifies a grid only while that window exists; 0 stands
// for a grid without a window.
int GridBinID(TRedIzevozUvuv& Grid) {
    if (!Grid.HandleAllocated()) return 0;
    return int(reinterpret_cast<std::intptr_t>(Grid.Handle()));
}

// Consumes the header record and leaves the stream at the first cell record. The plain result
// keeps the record class private to this file.
TGridBinHeader ReadBinHeader(TStream* Stream) {
    TGridPropIO H(nullptr);
    BinRead(Stream, &H);
    TGridBinHeader Result;
    Result.ColCount = H.ColCount;
    Result.RowCount = H.RowCount;
    Result.ColWidths = H.ColWidths;
    Result.RowHeights = H.RowHeights;
    Result.FullGrid = H.FullGrid;
    Result.ID = H.ID;
    return Result;
}

// Writes the header, then for each cell up to four records: the cell, its properties, its graphic
// and the graphic's object. Each one but the last tells whether another follows, and
// LoadAtPointFromBinStream depends on exactly this order.
void SaveRectToBinStream(TRedIzevozUvuv& Grid, const TGridRect& R, TStream* Stream) {
    {
        TGridPropIO H(nullptr);
        // Both edges belong to the rectangle, so columns 1 to 3 make 3.
        H.ColCount = R.Right - R.Left + 1;
        H.RowCount = R.Bottom - R.Top + 1;
        std::vector<int> W, Hs;
        for (int c = R.Left; c <= R.Right; ++c) W.push_back(Grid.ColWidths(c));
        for (int r = R.Top; r <= R.Bottom; ++r) Hs.push_back(Grid.RowHeights(r));
        H.ColWidths = BinJoin(W);
        H.RowHeights = BinJoin(Hs);
        // Compares sizes, not positions. When fixed cells are not exported, a grid of 5 columns
        // with 1 fixed counts as full at 4.
        if (Grid.ExportFixedCells())
            H.FullGrid = H.ColCount == Grid.ColCount() && H.RowCount == Grid.RowCount();
        else
            H.FullGrid = H.ColCount == Grid.ColCount() - Grid.FixedCols() &&
                         H.RowCount == Grid.RowCount() - Grid.FixedRows();
        H.ID = GridBinID(Grid);
        Stream->WriteComponent(&H);
    }
    TExportRun Run(Grid);
    int Progress = -1;
    for (int r = R.Top; r <= R.Bottom; ++r) {
        Grid.ExportNotification(esExportNewRow, r);
        for (int c = R.Left; c <= R.Right; ++c) {
            // The remapped column is used for the text, the properties and the stored coordinate
            // alike, so a block does not depend on the order in which the loop meets the columns.
            const int RC = Grid.RemapCol(c);
            const String Text = Grid.Cells(RC, r);
            const bool HasProp = Grid.HasCellProperties(RC, r);
            // An empty cell leaves no record, and the loader does not touch a cell it finds no
            // record for.
            if (Text.empty() && !HasProp) continue;
            // A record holds 16-bit coordinates: a cell beyond them cannot be written.
            if (RC > 32767 || r > 32767) continue;
            TGridCellIO C(nullptr);
            C.Col = SmallInt(RC);
            C.Row = SmallInt(r);
            C.Cell = Text;
            C.HasProp = HasProp;
            Stream->WriteComponent(&C);
            if (!HasProp) continue;
            TCellProperties* Props = Grid.GetCellProperties(RC, r);
            TCellGraphic* G = Grid.GetCellGraphic(RC, r);
            // A bitmap cell whose object was never created is saved as having no graphic at all,
            // so the reader is never promised an object that does not exist.
            const bool Graphic =
                G != nullptr && G->CellType() != ctEmpty && !(BinOwnsObjectRecord(G->CellType()) && !G->CellCreated());
            TGridCellPropIO P(nullptr, Props);
            // Set before the record is written, because the reader learns from it whether to
            // expect the next one.
            P.HasGraphic = Graphic;
            Stream->WriteComponent(&P);
            if (!Graphic) continue;
            TGridGraphicIO GR(nullptr, G);
            Stream->WriteComponent(&GR);
            BinWriteObject(G, Stream);
        }
        // A single row makes the difference 0, so the total is held to at least 1.
        if (Grid.OnFileProgress) ReportProgress(Grid, Progress, r - R.Top, std::max(1, R.Bottom - R.Top));
    }
}

// Reads what SaveRectToBinStream wrote. A full block resizes the grid first; a partial one is
// placed with its first stored cell at Point. An error in a later record raises with the earlier
// cells already loaded.
void LoadAtPointFromBinStream(TRedIzevozUvuv& Grid, TPoint Point, TStream* Stream) {
    // The cells' pictures together are paid for by the block's bytes, not each cell's
    // by its own.
    TDecodeBudget Budget(Stream->Size() - Stream->Position());
    const TGridBinHeader H = ReadBinHeader(Stream);
    TPoint Offset{0, 0};
    if (H.FullGrid) {
        // Everything is checked before the grid is emptied.
        if (H.ColCount <= 0 || H.RowCount <= 0) throw EListError("List index out of bounds (0)");
        // Lists longer than the counts are accepted and their surplus ignored. Shorter ones raise:
        // 5 columns with 3 widths reports index 3, the first one missing.
        const std::vector<int> W = BinNumbers(H.ColWidths), Hs = BinNumbers(H.RowHeights);
        if (int(W.size()) < H.ColCount) throw EListError("List index out of bounds (" + IntToStr(int(W.size())) + ")");
        if (int(Hs.size()) < H.RowCount)
            throw EListError("List index out of bounds (" + IntToStr(int(Hs.size())) + ")");
        Grid.Clear();
        // The counts come before the sizes, since the widths and heights are set by index on the
        // resized grid.
        Grid.SetRowCount(H.RowCount);
        Grid.SetColCount(H.ColCount);
        for (int c = 0; c < H.ColCount; ++c) Grid.SetColWidths(c, W[size_t(c)]);
        for (int r = 0; r < H.RowCount; ++r) Grid.SetRowHeights(r, Hs[size_t(r)]);
    }
    bool First = true;
    while (BinRemains(Stream)) {
        TGridCellIO C(nullptr);
        BinRead(Stream, &C);
        // With Point at (2, 5) and a first record at (4, 1), that cell lands on (2, 5) and a later
        // one at (6, 3) lands on (4, 7). A full block keeps the offset at 0, so its coordinates
        // are only shifted by Point.
        if (First && !H.FullGrid) Offset = TPoint{C.Col, C.Row};
        First = false;
        const int TC = Point.X + C.Col - Offset.X, TR = Point.Y + C.Row - Offset.Y;
        // A cell outside the grid is not stored, but its remaining records are still read below;
        // skipping them would put the stream out of step.
        const bool Inside = TC >= 0 && TR >= 0 && TC < Grid.ColCount() && TR < Grid.RowCount();
        if (Inside) Grid.SetCells(TC, TR, C.Cell);
        if (!C.HasProp) continue;
        // Read into a scratch object first, so a record that fails to read leaves the cell's
        // properties alone, and a cell outside the grid has somewhere to read into.
        TCellProperties Scratch(&Grid, TC, TR);
        TGridCellPropIO P(nullptr, &Scratch);
        BinRead(Stream, &P);
        if (Inside) {
            TCellProperties* Target = Grid.GetCellProperties(TC, TR);
            Target->Assign(&Scratch);
            // The stored owner coordinates name the place the cell was saved from, so they are
            // replaced by where it now stands.
            Target->SetOwnerCol(TC);
            Target->SetOwnerRow(TR);
        }
        if (!P.HasGraphic) continue;
        TCellGraphic ScratchGraphic;
        TGridGraphicIO GR(nullptr, &ScratchGraphic);
        BinRead(Stream, &GR);
        // Taken from the scratch graphic, because G stays null for a cell outside the grid.
        const TCellType T = ScratchGraphic.CellType();
        TCellGraphic* G = nullptr;
        if (Inside) {
            G = Grid.CreateCellGraphic(TC, TR);
            G->Assign(&ScratchGraphic);
            G->SetCellCreated(false);  // until it holds an object of its own
            // Kinds without an object record have nothing left to wait for and take the stored
            // flag.
            if (!BinOwnsObjectRecord(T)) G->SetCellCreated(ScratchGraphic.CellCreated());
        }
        // Also called with a null G, to read past the object of a cell outside the grid.
        if (BinOwnsObjectRecord(T)) BinReadObject(G, T, TC, TR, Stream);
        // TC is a data column, as stored by the writer; RemapColInv turns it back into the column
        // to repaint.
        if (Inside) Grid.InvalidateCell(Grid.RemapColInv(TC), TR);
    }
}

// Either rectangle matches the size test in SaveRectToBinStream, so the block is marked as a full
// grid. With 10 columns and 1 fixed column left out, columns 1 to 9 give the 9 expected there.
void SaveToBinStream(TRedIzevozUvuv& Grid, TStream* Stream) {
    if (Grid.ExportFixedCells())
        SaveRectToBinStream(Grid, TGridRect{0, 0, Grid.ColCount() - 1, Grid.RowCount() - 1}, Stream);
    else
        SaveRectToBinStream(Grid, TGridRect{Grid.FixedCols(), Grid.FixedRows(), Grid.ColCount() - 1, Grid.RowCount() - 1},
                            Stream);
}

void LoadFromBinStream(TRedIzevozUvuv& Grid, TStream* Stream) {
    LoadAtPointFromBinStream(Grid, TPoint{0, 0}, Stream);
    // The block holds no node count, so it is counted again from the cell types in column 0 below
    // the fixed rows.
    int Nodes = 0;
    for (int r = Grid.FixedRows(); r < Grid.RowCount(); ++r)
        if (Grid.GetCellType(0, r) == ctNode) ++Nodes;
    // Set even when it is 0, so that a count from the previous contents does not remain.
    Grid.SetNodeCount(Nodes);
    if (Nodes != 0) Grid.RepaintCol(0);
}

void SaveToBinFile(TRedIzevozUvuv& Grid, const String& FileName) {
    // The whole block is built in memory first, so an exception while writing the records leaves
    // an existing file untouched.
    TMemoryStream Stream;
    SaveToBinStream(Grid, &Stream);
    Stream.SaveToFile(FileName);
}

void LoadFromBinFile(TRedIzevozUvuv& Grid, const String& FileName) {
    // Comes first, so the size is checked before the file is read into memory as a whole.
    CheckGridFileSize(FileName);
    TMemoryStream Stream;
    Stream.LoadFromFile(FileName);
    LoadFromBinStream(Grid, &Stream);
}
