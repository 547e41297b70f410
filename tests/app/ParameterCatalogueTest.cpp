// The parameter catalogue as the main window's grid shows it once it is built.
#include <vector>

#include "platform/rtl/StringList.h"
#include "app/SerialDrv.h"
#include "grid/editors/VerAvurEditorSet.h"
#include "serial/SioPort.h"
#include "tests/app/MainWindowFixture.h"

namespace {

// A row's register as column 2 shows it: "H16", "In5458", "D54"; empty for no text.
String RegisterToken(const String& ColumnText) {
    // Must come first: substr(2, 4) on an empty string throws, because the offset lies past its
    // end.
    if (ColumnText.empty()) return "";
    // Skips "0x" and reads four hex digits: "0x0010 (Holding Reg, Integer Val)" gives 16 and so
    // "H16". The value type after the comma plays no part in the token.
    const Integer address = static_cast<Integer>(std::stoul(ColumnText.substr(2, 4), nullptr, 16));
    // An unknown kind becomes "?", which no expected list contains, so it turns up as a mismatch
    // in the comparison.
    String kind = ColumnText.find("(Holding Reg") != String::npos ? "H"
                  : ColumnText.find("(Input Reg") != String::npos ? "In"
                  : ColumnText.find("(Discrete inputs") != String::npos ? "D" : "?";
    return kind + std::to_string(address);
}

std::vector<String> RegisterTokens(std::initializer_list<const char*> List) { return {List.begin(), List.end()}; }

// Registers of each group in grid order, as the instruments' register map gives them.
std::vector<String> ExpectedRegisters(Integer Group) {
    // Stays empty for a group number without a case, which then fails against a group that has
    // rows.
    std::vector<String> r;
    switch (Group) {
    case 1: return RegisterTokens({"H0", "H2", "H4", ""});  // the service-mode row shows no register
    case 2: return RegisterTokens({"H16", "H18", "H20", "H134"});
    case 3:
        return RegisterTokens({"H4106", "D54", "H4096", "H4098", "H4100", "H4102", "H4176", "H4178", "H4180", "H4107",
                       "H4109", "H4352", "H5632", "H4432", "H4608", "H4688", "H4864", "H4944", "H5120", "H5200",
                       "H5631", "H5376", "H5456", "H5457", "In5458", "D51", "In4192", "H4192"});
    case 4: return RegisterTokens({"H816", "H817", "H825", "H826", "H822", "In818", "In820", "In823", "D52", "H824"});
    case 5:
        // Four blocks of five registers, 16 apart, each block complete before the next begins:
        // H4113 to H4120, then H4129 to H4136, and so on up to H4168. That makes the group's 20
        // rows.
        for (int k = 0; k < 4; ++k)
            for (int a : {4113, 4115, 4117, 4119, 4120}) r.push_back("H" + std::to_string(a + 16 * k));
        return r;
    case 6: return RegisterTokens({"H32", "H34", "H132", "H38", "H42", "H44", "H46", "In16"});
    case 7: return RegisterTokens({"In0", "In6", "D47", "In8"});
    case 8: return RegisterTokens({"In22", "In34", "In36", "D38", "D40", "D53", "In41"});
    case 9:
        r = RegisterTokens({"H1024", "H1025", "H1029", "H1033", "In1034", "In1035"});
        // Twenty input registers two apart, In1036 to In1074, follow the six listed above and make
        // 26 rows.
        for (int i = 0; i < 20; ++i) r.push_back("In" + std::to_string(1036 + 2 * i));
        return r;
    case 10:
        return RegisterTokens({"In52", "In20", "In32", "In18", "In24", "H68", "H70", "H72", "H80", "H82", "H84", "H86",
                       "H88"});
    case 11:
        return RegisterTokens({"H48", "H54", "H56", "H64", "H66", "H96", "H98", "H100", "H102", "H114", "H116", "H118",
                       "H120", "H128", "H130", "H74", "H76", "H78", "H90", "H92", "H94", "H104", "H106"});
    case 12:
        // The two register blocks are interleaved row by row: H256, H512, H258, H514 and so on to
        // H286, H542. Listing one block after the other would give the same registers in the wrong
        // grid order.
        for (int s = 0; s < 16; ++s) {
            r.push_back("H" + std::to_string(256 + 2 * s));
            r.push_back("H" + std::to_string(512 + 2 * s));
        }
        return r;
    case 13:
        return RegisterTokens({"H768", "H771", "H784", "H786", "D42", "H800", "H769", "H770", "H788", "H790", "D44",
                       "H801"});
    }
    return r;
}

}  // namespace

TEST(ParameterCatalogue, FillsThirteenGroupsWithTheirRowsAndPollBoxes) {
    MainWindow w;
    TMain_Form* f = w.form;
    // 191 is the sum of the thirteen row counts listed below, so a row added to a group changes
    // both.
    EXPECT_EQ(f->ParameterSlotCount, 191);
    // Runs over the array's full capacity, not just the used part, to check that the slots from
    // 191 on are still unassigned.
    for (Integer s = 0; s < MaxParameterSlots; ++s)
        EXPECT_EQ(f->ParameterSlots[s].RowField() != nullptr, s < 191) << "slot " << s;
    ASSERT_EQ(f->CurrentParameterGroup, 13);  // the end marker

    const Integer rows[] = {4, 4, 28, 10, 20, 8, 4, 7, 26, 13, 23, 32, 12};
    const Integer polls[] = {0, 0, 0, 0, 0, 0, 3, 5, 0, 0, 0, 0, 2};
    // Row 0 holds the column titles, so the first group's header is row 1. Each group takes its
    // header plus Span rows: group 1 covers rows 1 to 5, group 2 starts at 6, and group 13 starts
    // at 192 and ends at 204.
    Integer header = 1;
    for (Integer n = 1; n <= CatalogueGroupCount; ++n) {
        SCOPED_TRACE("group " + std::to_string(n));
        const ParameterGroup& g = w.Group(n);
        // Group numbers count from 1, while the stored indexes count from 0.
        EXPECT_EQ(f->CatalogueGroups[n], n - 1);
        EXPECT_EQ(g.FirstRow, header);
        EXPECT_EQ(g.Span, rows[n - 1]);
        EXPECT_TRUE(g.Open && g.Visible);
        Integer members = 0;
        // A slot belongs to a group when it points at that group's own Open flag. The addresses
        // are compared, so g has to be a reference; a copy's flag would match no slot.
        for (Integer s = 0; s < f->ParameterSlotCount; ++s) members += f->ParameterSlots[s].GroupOpen() == &g.Open;
        EXPECT_EQ(members, rows[n - 1]);
        Integer inGroup = 0;
        for (Integer p = 0; p < f->PollListCount; ++p)
            inGroup += f->PollList[p].Row > g.FirstRow && f->PollList[p].Row <= g.FirstRow + g.Span;
        EXPECT_EQ(inGroup, polls[n - 1]);
        header += g.Span + 1;
    }

    // Each poll entry stands on the row of its own slot, which carries the check box.
    ASSERT_EQ(f->PollListCount, 10);
    const char* polled[] = {"Измеренное значение КВР", "Регистр ошибки", "Температура прибора",
                            "Относительная влажность RH, %", "Температура, град.C", "Температура точки росы, град.C",
                            "Режим нагрева", "Ошибка датчика", "Реле 1: Состояние реле (RH)", "Реле 2: Состояние реле"};
    for (Integer p = 0; p < 10; ++p) {
        const TPollEntry& e = f->PollList[p];
        EXPECT_EQ(e.Slot, w.SlotOf(polled[p], p == 7 ? 1 : 0)) << polled[p];
        EXPECT_EQ(e.Row, *f->ParameterSlots[e.Slot].RowField());
        // Starts as true so that the false expected below must have been written by the call.
        bool state = true;
        EXPECT_TRUE(w.grid->GetCheckBoxState(1, e.Row, state));
        EXPECT_FALSE(state);
    }

    // One title row, 13 group headers, 191 parameter rows and one closing row make 206, numbered 0
    // to 205. The closing row 205 has no height and no caption.
    EXPECT_EQ(f->ParameterTree().AllRowCount(), 206);
    EXPECT_EQ(w.grid->FixedRows(), 1);
    EXPECT_EQ(w.grid->RowHeights(0), 20);
    for (int r = 1; r <= 204; ++r) EXPECT_EQ(w.grid->RowHeights(r), 20) << "row " << r;
    EXPECT_EQ(w.grid->RowHeights(205), 0);
    EXPECT_EQ(w.grid->Cells(1, 205), "");
}

TEST(ParameterCatalogue, GridIsLaidOutForTheParameterTable) {
    MainWindow w;
    // Covers the first six columns only; the seventh, for the status, varies in width and is
    // checked separately.
    const int widths[] = {20, 380, 180, 180, 80, 80};
    ASSERT_EQ(w.grid->ColCount(), 7);
    for (int c = 0; c < 6; ++c) EXPECT_EQ(w.grid->ColWidths(c), widths[c]);
    // The status column: 200, or as wide as the error texts need.
    EXPECT_GE(w.grid->ColWidths(6), 200);
    EXPECT_EQ(w.grid->FixedCols(), 1);
    EXPECT_EQ(w.grid->FloatFormat(), "%.10f");
    EXPECT_EQ(w.grid->CellNode()->NodeType(), cnFlat);
    EXPECT_EQ(w.grid->Cells(1, 0), "Наименование параметра");
    EXPECT_EQ(w.grid->Cells(2, 0), "Адрес Modbus, Тип регистра");
    EXPECT_EQ(w.grid->Cells(3, 0), "Значение");
    EXPECT_EQ(w.grid->Cells(6, 0), "Состояние");
    // The form's minimum width has to follow the status column. The other six columns add up to
    // 920, so 970 leaves 50 on top of them.
    EXPECT_EQ(w.form->Constraints()->MinWidth(), 970 + w.grid->ColWidths(6));
}

TEST(MainWindowComponents, SerialDriverPollsEveryHalfSecondAndThePortComponentStaysClosed) {
    MainWindow w;
    ASSERT_NE(w.form->Main_SerialPortDriver, nullptr);
    // Finds the component by its name and compares it with the form's field; the cast gives both
    // sides the same pointer type.
    EXPECT_EQ(w.form->FindComponent("Main_SerialPortDriver"), static_cast<TComponent*>(w.form->Main_SerialPortDriver));
    EXPECT_EQ(w.form->Main_SerialPortDriver->ComPortPollingDelay(), 500);
    // Building the main window must not connect the driver by itself, nor open the port component
    // checked below.
    EXPECT_FALSE(w.form->Main_SerialPortDriver->Connected());
    ASSERT_NE(w.form->Main_SioComPort, nullptr);
    EXPECT_EQ(w.form->FindComponent("Main_SioComPort"), static_cast<TComponent*>(w.form->Main_SioComPort));
    EXPECT_FALSE(w.form->Main_SioComPort->Open());
}

TEST(MainWindowComponents, TheParameterGridHasTheSpecialEditors) {
    MainWindow w;
    EXPECT_NE(GridSpinEditor(w.grid), nullptr);
}

TEST(ParameterCatalogue, EachGroupShowsTheRegistersOfTheInstrumentMap) {
    MainWindow w;
    for (Integer n = 1; n <= CatalogueGroupCount; ++n) {
        const ParameterGroup& g = w.Group(n);
        std::vector<String> shown;
        // Starts one row below the header, which is no parameter. Comparing whole vectors checks
        // the number of rows and their order as well as the registers.
        for (Integer r = g.FirstRow + 1; r <= g.FirstRow + g.Span; ++r) shown.push_back(RegisterToken(w.grid->Cells(2, r)));
        EXPECT_EQ(shown, ExpectedRegisters(n)) << "group " << n;
    }
    // This row's register cell is empty, so the comparison above cannot cover its address; it is
    // read from the parameter itself.
    const IntParameter& service = *w.form->ParameterSlots[w.form->CatalogueRows.ServiceMode.Slot].Int;
    EXPECT_EQ(service.Name, "Сервисный режим");
    EXPECT_EQ(service.Register, 65520);
}

TEST(ParameterCatalogue, RegisterColumnNamesTheRegisterKind) {
    MainWindow w;
    struct Case { const char* Caption; const char* Text; };
    // The column shows the address as four hex digits, so these rows can be matched with the
    // decimal lists above: 0x0036 is D54, 0x1552 is In5458 and 0x002A is H42. Discrete inputs name
    // no value type, and a row without a shown register has an empty cell.
    const Case cases[] = {
        {"Сетевой адрес", "0x0010 (Holding Reg, Integer Val)"},
        {"TCP/IP: DHCP-настройки получены", "0x0036 (Discrete inputs)"},
        {"Синхронизация времени: текущее время", "0x1552 (Input Reg, DWORD)"},
        {"Пароль для ограничения полного доступа (6 символов)", "0x0086 (Holding Reg, ASCIIZ)"},
        {"Канал относительной влажности: верхняя граница", "0x1011 (Holding Reg, Float Val)"},
        {"TCP/IP: IP адрес устройства", "0x1000 (Holding Reg, DWORD)"},
        {"Период опроса датчика, c.", "0x002A (Holding Reg, Float Val)"},
        {"Сервисный режим", ""},
    };
    for (const Case& c : cases) {
        Integer row = w.RowOf(c.Caption);
        // Stops the test before a caption that was not found can be used as a row number; row 0 is
        // the title row.
        ASSERT_GT(row, 0) << c.Caption;
        EXPECT_EQ(w.grid->Cells(2, row), c.Text) << c.Caption;
    }
}

TEST(ParameterCatalogue, CaptionsFollowTheirPatterns) {
    MainWindow w;
    const ParameterGroup& alerts = w.Group(GroupMailAlerts);
    // The first and last rows pin both ends of the repeated blocks: 0x1011 is 4113, the first
    // register, and 0x1048 is 4168, which is 4120 + 3 * 16.
    EXPECT_EQ(w.grid->Cells(1, alerts.FirstRow + 1), "Канал относительной влажности: верхняя граница");
    EXPECT_EQ(w.grid->Cells(2, alerts.FirstRow + 1), "0x1011 (Holding Reg, Float Val)");
    EXPECT_EQ(w.grid->Cells(1, alerts.FirstRow + alerts.Span), "Канал \"КВР\": сообщений отправлено за сутки");
    EXPECT_EQ(w.grid->Cells(2, alerts.FirstRow + alerts.Span), "0x1048 (Holding Reg, Integer Val)");

    // Sensor coefficients: the shift row of each sensor type before its slope row.
    const ParameterGroup& sensors = w.Group(GroupSensorCoefficients);
    EXPECT_EQ(w.grid->Cells(1, sensors.FirstRow + 1), "Сдвиг характеристики для датчика \"ТС 50M W100 = 1,4260\"");
    EXPECT_EQ(w.grid->Cells(1, sensors.FirstRow + sensors.Span), "Наклон характеристики для датчика \"0..1В\"");
    // Sensor types start at list index 1, so the list's 17 entries give 16 types and 32 rows. Type
    // s has its shift at FirstRow + 2s - 1 and its slope right after: type 1 takes rows 1 and 2
    // below the header, type 16 takes rows 31 and 32.
    for (Integer s = 1; s <= 16; ++s) {
        const String type = "\"" + w.form->SensorTypeList->Strings(s) + "\"";
        const Integer shift = sensors.FirstRow + 2 * s - 1;
        EXPECT_EQ(w.grid->Cells(1, shift), "Сдвиг характеристики для датчика " + type);
        EXPECT_EQ(w.grid->Cells(1, shift + 1), "Наклон характеристики для датчика " + type);
    }
    // The catalogue keeps the slot of the block's first row, so the order of the rows after it
    // matters to code that counts on from there.
    EXPECT_EQ(w.form->CatalogueRows.SensorCoefficients.Slot, w.SlotOf("Сдвиг характеристики для датчика \"ТС 50M W100 = 1,4260\""));

    EXPECT_GT(w.RowOf("Пароль для ограничения полного доступа (6 символов)"), 0);
    EXPECT_GT(w.RowOf("Пароль доступа к поправочным коэффициентам (6 символов)"), 0);
    EXPECT_GT(w.RowOf("Пароль для входа в режим доступа к поправочным коэффициентам (6 символов)"), 0);
}

TEST(ParameterCatalogue, ValueColumnStartsWithEachRowsDefault) {
    MainWindow w;
    struct Case { const char* Caption; const char* Value; };
    // Rows whose value is chosen from a list show the entry's text, as with the time zone and the
    // sensor type.
    const Case cases[] = {
        {"Скорость", "9600"},
        {"Синхронизация времени: часовой пояс", "UTC+07: Новосибирск, Омск, Бангкок, Ханой, Джакарта"},
        {"Тип датчика", "4-20мА"},
        {"TCP/IP: DNS-сервер", "8.8.8.8"},
        {"TCP/IP: IP адрес устройства", "192.168.0.254"},
        {"Сетевой адрес", "247"},
        {"Режим нагрева", "Нет"},
        {"Время начала архива", ""},
        {"Название", ""},
        {"E-mail - клиент: учетная запись", "yourlogin"},
        {"E-mail - клиент: поле \"От\" (расширение)", "Прибор ЗУВ-03/КВР-01/Ярен-М"},
    };
    for (const Case& c : cases) EXPECT_EQ(w.grid->Cells(3, w.RowOf(c.Caption)), c.Value) << c.Caption;

    // Float rows show their default through the grid's float cells.
    EXPECT_NEAR(w.grid->Floats(3, w.RowOf("Период опроса датчика, c.")), 0.3, 1e-6);
    // 50 is exact in binary but the 0.3 above is not, hence the tolerance.
    EXPECT_NEAR(w.grid->Floats(3, w.RowOf("Реле 1: Верхняя уставка (выключение), RH%")), 50, 1e-6);

    const Integer fill = w.RowOf("Процент заполнения архива");
    // Asserted before the graphic is used, because the colours below are those of a progress cell.
    ASSERT_EQ(w.grid->GetCellType(3, fill), ctProgress);
    TCellGraphic* bar = w.grid->GetCellGraphic(3, fill);
    // A progress cell keeps its two colours in the slots named for the object and the icon.
    EXPECT_EQ(bar->CellObjectSlot().Color(), clBlue);
    EXPECT_EQ(bar->CellIconSlot().Color(), clWhite);

    // The other value cells carry the row's name as their comment.
    String comment;
    // The call both reports whether the cell has a comment and fills in its text.
    EXPECT_TRUE(w.grid->IsComment(3, w.RowOf("Скорость"), comment));
    EXPECT_EQ(comment, "Скорость");
}

TEST(ParameterCatalogue, ResponseCodesHaveTextsOnlyWhereTheInstrumentDefinesThem) {
    MainWindow w;
    TStringList* codes = w.form->ResponseCodeList.get();
    // The index is the response code itself, 0 to 599. Codes without a text keep an empty entry,
    // since leaving them out would shift the codes after them. The assert also guards the indexing
    // below.
    ASSERT_EQ(codes->Count(), 600);
    EXPECT_EQ(codes->Strings(220), "SMTP: Готов к обслуживанию");
    EXPECT_EQ(codes->Strings(19), "");
    EXPECT_EQ(codes->Strings(0), "Команды не было");
    EXPECT_EQ(codes->Strings(554), "SMTP: Передача данных неудалась");
    EXPECT_EQ(codes->Strings(599), "");
    int named = 0;
    for (int i = 0; i < 600; ++i) named += !codes->Strings(i).empty();
    // Counts code 0 as well, so a text added or dropped at a code not checked above is still
    // noticed.
    EXPECT_EQ(named, 41);
    EXPECT_EQ(w.form->TimeZoneList->Count(), 26);
    EXPECT_EQ(w.form->SensorTypeList->Count(), 17);
    EXPECT_EQ(w.form->ModelList->Strings(2), "ТЛН");
}

TEST(ParameterCatalogue, EveryRowCanBeReadAndOnlyWritableRowsWritten) {
    MainWindow w;
    TMain_Form* f = w.form;
    Integer withoutWrite = 0;
    for (Integer s = 0; s < f->ParameterSlotCount; ++s) {
        const TParameterSlot& slot = f->ParameterSlots[s];
        const Integer row = *slot.RowField();
        // The four kinds are tried in turn and Text is taken when the other three pointers are
        // null, so a used slot must have one of the four set.
        const bool readOnly = slot.Int ? slot.Int->ReadOnly : slot.Float ? slot.Float->ReadOnly
                            : slot.IPAddr ? slot.IPAddr->ReadOnly : slot.Text->ReadOnly;
        // Asserted because the next line uses the cell's graphic without a check of its own.
        ASSERT_TRUE(w.grid->HasButton(4, row)) << "row " << row;
        EXPECT_EQ(w.grid->GetCellGraphic(4, row)->CellText(), "Прочитать");
        EXPECT_EQ(w.grid->HasButton(5, row), !readOnly) << "row " << row;
        if (readOnly) ++withoutWrite;
        for (int col : {4, 5}) {
            if (!w.grid->HasButton(col, row)) continue;
            TCellGraphic* b = w.grid->GetCellGraphic(col, row);
            // CellIndex packs the button's size into one number, the width in the low 16 bits and
            // the height in the high 16. 80 by 20 fills the cell, matching the width of columns 4
            // and 5 and the row height.
            EXPECT_EQ(b->CellIndex() & 0xFFFF, 80);
            EXPECT_EQ(b->CellIndex() >> 16, 20);
            EXPECT_EQ(b->CellHAlign(), haBeforeText);
            EXPECT_EQ(b->CellVAlign(), vaCenter);
        }
    }
    EXPECT_EQ(w.grid->GetCellGraphic(5, w.RowOf("TCP/IP: шлюз"))->CellText(), "Записать");
    // The loop above only compares the button with the parameter's own ReadOnly flag and would
    // accept a wrong flag. Naming rows here pins which ones must be read-only.
    for (const char* caption : {"Название", "TCP/IP: DHCP-настройки получены", "Синхронизация времени: текущее время",
                                "Режим нагрева", "Сдвиг значения температуры холодного спая",
                                "Характеристика АЦП (шкала x8): изм.значение в т.2"})
        EXPECT_FALSE(w.grid->HasButton(5, w.RowOf(caption))) << caption;
    // Of the internal coefficients only the last eight may be written from the grid.
    const ParameterGroup& internal = w.Group(GroupInternalCoefficients);
    // Of the group's 23 rows the first 15 have no write button and rows 16 to 23 do, which are the
    // registers from H74 to H106 at the end of its list.
    for (Integer r = internal.FirstRow + 1; r <= internal.FirstRow + internal.Span; ++r)
        EXPECT_EQ(w.grid->HasButton(5, r), r > internal.FirstRow + 15) << "row " << r;
    // 68 read-only rows out of 191 leave 123 with a write button. The total catches a flag changed
    // on a row that is not named above.
    EXPECT_EQ(withoutWrite, 68);
}
