// The serial port list: the first eight ports present, the port box of the connection
// window, and the warning when the machine has no serial port.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "app/CommPortList.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/Forms.h"
#include "platform/ui/controls/ComboBox.h"
#include "tests/serial/SocatPorts.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/StringLines.h"

namespace {
// A port box as the connection window has one, holding Count entries with Index selected.
TComboBox* CommPortListBox(TForm* Form, int Count, int Index) {
    auto* box = new TComboBox(Form);
    box->SetParent(Form);
    box->SetStyle(csDropDownList);
    for (int i = 0; i < Count; ++i) box->Items()->Add("old " + IntToStr(i));
    box->SetItemIndex(Index);
    return box;
}
}  // namespace

TEST(CommPortList, ListsTheFirstEightPortsAndKeepsTheBoxSelectionWhileInRange) {
    HeadlessApp app;
    std::map<int, bool> present;
    for (int n = 3; n <= 12; ++n) present[n] = true;
    SocatPorts ports(present);
    auto* form = app.CreateForm<TForm>();

    struct BoxCase {
        int Count, Index, Expected;
    };
    for (BoxCase c : {BoxCase{10, 5, 5}, BoxCase{10, 7, 7}, BoxCase{10, 8, 0}, BoxCase{0, -1, 0}}) {
        SCOPED_TRACE(c.Index);
        TComboBox* box = CommPortListBox(form, c.Count, c.Index);
        TStringList names;
        std::vector<SerialDrv::TComPortNumber> table{SerialDrv::pnCOM1};  // left from before
        FillCommPortList(names, table, box);

        EXPECT_EQ(Lines(names), (std::vector<String>{"COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9", "COM10"}));
        EXPECT_EQ(table, (std::vector<SerialDrv::TComPortNumber>{SerialDrv::pnCOM3, SerialDrv::pnCOM4, SerialDrv::pnCOM5,
                                                                 SerialDrv::pnCOM6, SerialDrv::pnCOM7, SerialDrv::pnCOM8,
                                                                 SerialDrv::pnCOM9, SerialDrv::pnCOM10}));
        EXPECT_EQ(Lines(*box->Items()), Lines(names));
        EXPECT_EQ(box->ItemIndex(), c.Expected);
        delete box;
    }
    EXPECT_TRUE(app.Boxes().empty());

    // Without a connection window only the lists are filled.
    TStringList names;
    std::vector<SerialDrv::TComPortNumber> table;
    FillCommPortList(names, table, nullptr);
    EXPECT_EQ(names.Count(), 8);
    EXPECT_EQ(table.size(), 8u);
}

TEST(CommPortList, NoSerialPortGivesAnEmptyListAndAWarning) {
    HeadlessApp app;
    setenv("COM_PORTS", "", 1);
    auto* form = app.CreateForm<TForm>();
    TComboBox* box = CommPortListBox(form, 3, 1);
    TStringList names;
    names.Add("COM1");
    std::vector<SerialDrv::TComPortNumber> table{SerialDrv::pnCOM1};

    app.AnswerNextBox(IDOK);
    FillCommPortList(names, table, box);

    EXPECT_EQ(names.Count(), 0);
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(box->Items()->Count(), 0);
    EXPECT_EQ(box->ItemIndex(), -1);
    ASSERT_EQ(app.Boxes().size(), 1u);
    EXPECT_EQ(app.Boxes()[0].Text,
              "На вашем ПК доступных последовательных портов не обнаружено.\n\rДанный вид соединения будет не возможен.");
    EXPECT_EQ(app.Boxes()[0].Caption, "Конфигуратор КВР - ЗУВ - Ярен-М");
    EXPECT_EQ(app.Boxes()[0].Icon(), static_cast<UINT>(MB_ICONWARNING));
}

// The table may name its ports in any order, twice, beyond the numbers the list
// offers, or with no device behind them: the list holds the ports that open, by number.
TEST(CommPortList, ListsThePortsOfTheTableThatOpenInNumberOrder) {
    HeadlessApp app;
    SocatPorts ports({{2, true}, {5, false}, {7, true}, {255, true}, {254, true}});
    const std::string table = std::string(std::getenv("COM_PORTS"));
    const std::string reordered = "COM254=" + ports.Device(254) + ";COM7=" + ports.Device(7) + ";COM255=" +
                                  ports.Device(255) + ";COM5=" + ports.Device(5) + ";COM2=" + ports.Device(2) +
                                  ";COM7=" + ports.Device(7);
    setenv("COM_PORTS", reordered.c_str(), 1);
    TStringList names;
    std::vector<SerialDrv::TComPortNumber> numbers;
    FillCommPortList(names, numbers, nullptr);
    setenv("COM_PORTS", table.c_str(), 1);

    EXPECT_EQ(Lines(names), (std::vector<String>{"COM2", "COM7", "COM254"}));
    EXPECT_EQ(numbers, (std::vector<SerialDrv::TComPortNumber>{static_cast<SerialDrv::TComPortNumber>(1),
                                                               static_cast<SerialDrv::TComPortNumber>(6),
                                                               static_cast<SerialDrv::TComPortNumber>(253)}));
    EXPECT_TRUE(app.Boxes().empty());
}
