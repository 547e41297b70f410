// The address input dialog: the fields shown from the caller's texts, the host mode,
// the texts stored as the user changes them, and a port text that is no number.
#include "app/IpInput.h"

#include "app/Work.h"
#include "controls/ZEVButton.h"
#include "controls/ZEVEdit.h"
#include "controls/ZEVRadioButton.h"
#include "grid/editors/VivIdov.h"
#include "platform/ui/controls/Labels.h"
#include "platform/ui/controls/MaskEdit.h"
#include "tests/app/DialogFixture.h"

namespace {

// Runs the address dialog modally and plays the user inside it, checking both the controls and the
// caller's values DevIP, DevPort, DomenName and DomenMode. Those are set before showing, appear in
// the controls once the dialog is up, and are written back as each edit happens, not on OK. The
// callback given to RunModal has to end by clicking OK or Cancel, since ShowModal returns only
// then. The control pointers are read from dialog, so they must stay declared after it.
struct IpInput : DialogFixture {
    TIpInput_Form* dialog = app.CreateForm<TIpInput_Form>();
    TMaskEdit* ip = dialog->DevIP_MaskEdit;
    TZEVEdit* host = dialog->DomenName_ZEVEdit;
    TVivIdovEdit* port = dialog->DevPort_VivIdovEdit;

    IpInput() {
        dialog->DevIP = "127.000.000.005";
        dialog->DevPort = "15021";
        dialog->DomenName = "zuv-1001";
        dialog->DomenMode = 0;
    }
};

TEST_F(IpInput, CaptionsAndTheMaskOfTheAddressField) {
    EXPECT_EQ(IpInput_Form, dialog);
    EXPECT_EQ(dialog->Caption(), "Ввод адреса");
    EXPECT_EQ(dialog->IPMode_ZEVRadioButton->Caption(), "IP-адрес устройства");
    EXPECT_EQ(dialog->DomenMode_ZEVRadioButton->Caption(), "Доменное имя");
    ASSERT_NE(port->EditLabel(), nullptr);
    EXPECT_EQ(port->EditLabel()->Caption(), "Порт");
    EXPECT_EQ(dialog->OK_ZEVButton->Caption(), "OK");
    EXPECT_EQ(dialog->Cancel_ZEVButton->Caption(), "Отмена");
    // The 1 keeps the dots in the text and the final 0 is the character shown for unfilled places,
    // which is why a short address reads as zeros.
    EXPECT_EQ(ip->EditMask(), "!999.999.999.999;1;0");
    EXPECT_EQ(host->MaxLength(), 32);
}

TEST_F(IpInput, ShowsTheCallersAddressAndStoresWhatTheUserChanges) {
    const int result = RunModal(dialog, [&] {
        EXPECT_EQ(ip->EditText(), "127.000.000.005");
        EXPECT_EQ(port->Text(), "15021");
        EXPECT_EQ(host->GetText(), "zuv-1001");
        EXPECT_TRUE(dialog->IPMode_ZEVRadioButton->GetChecked());
        EXPECT_FALSE(dialog->DomenMode_ZEVRadioButton->GetChecked());
        EXPECT_TRUE(ip->Enabled());
        EXPECT_FALSE(host->Enabled());
        app.SaveToPNG(dialog, SnapshotPath("IpInput.png"));

        // Unfilled places of a partly typed address are stored as zeros.
        Retype(ip, "127");
        EXPECT_EQ(dialog->DevIP, "127.000.000.000");
        // Filled with 9 so that the zeros expected below can only come from the parser.
        Byte octets[4] = {9, 9, 9, 9};
        ASSERT_TRUE(ParseIPv4Text(dialog->DevIP, octets));
        EXPECT_EQ((std::vector<int>{octets[0], octets[1], octets[2], octets[3]}), (std::vector<int>{127, 0, 0, 0}));
        // A typed dot closes a group and pads it on the left: 10 becomes 010 and 1 becomes 001.
        Retype(ip, "10.1.2.030");
        EXPECT_EQ(ip->EditText(), "010.001.002.030");
        EXPECT_EQ(dialog->DevIP, "010.001.002.030");

        app.Click(dialog->DomenMode_ZEVRadioButton);
        EXPECT_EQ(dialog->DomenMode, 1);
        EXPECT_FALSE(dialog->IPMode_ZEVRadioButton->GetChecked());
        EXPECT_FALSE(ip->Enabled());
        EXPECT_TRUE(host->Enabled());
        // Of the 40 characters typed the field takes 32, its MaxLength, and the stored name is cut
        // to match.
        Retype(host, String(40, 'h'));
        EXPECT_EQ(dialog->DomenName, String(32, 'h'));
        Retype(host, "pribor.local");
        EXPECT_EQ(dialog->DomenName, "pribor.local");

        Retype(port, "502");
        EXPECT_EQ(dialog->DevPort, "502");
        // The up button changes the text without typing, and 503 must reach DevPort that way too.
        app.Click(port->Button()->UpButton());
        EXPECT_EQ(dialog->DevPort, "503");
        app.Click(dialog->OK_ZEVButton);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(dialog->DevIP, "010.001.002.030");
    EXPECT_EQ(dialog->DomenName, "pribor.local");
    EXPECT_EQ(dialog->DevPort, "503");
    EXPECT_EQ(dialog->DomenMode, 1);

    // Once the dialog is hidden the address field no longer writes the caller's text.
    ip->SetText("192.168.001.001");
    EXPECT_EQ(dialog->DevIP, "010.001.002.030");
}

TEST_F(IpInput, HostModeOneGreysTheAddressAndTheIpButtonBringsItBack) {
    dialog->DomenMode = 1;
    RunModal(dialog, [&] {
        EXPECT_TRUE(dialog->DomenMode_ZEVRadioButton->GetChecked());
        EXPECT_FALSE(dialog->IPMode_ZEVRadioButton->GetChecked());
        EXPECT_FALSE(ip->Enabled());
        EXPECT_TRUE(host->Enabled());
        app.Click(dialog->IPMode_ZEVRadioButton);
        EXPECT_EQ(dialog->DomenMode, 0);
        EXPECT_TRUE(ip->Enabled());
        EXPECT_FALSE(host->Enabled());
        app.Click(dialog->Cancel_ZEVButton);
    });
}

TEST_F(IpInput, APortTextThatIsNoNumberGoesToTheApplicationsErrorBox) {
    // The third character is the letter O, not a zero, so converting the text to a number fails.
    dialog->DevPort = "15O21";
    // Queued before RunModal because the box comes up inside it. The failed conversion must not
    // keep the dialog from showing, which the callback checks.
    app.AnswerNextBox(IDOK, "'15O21' is not a valid integer value");
    const int result = RunModal(dialog, [&] {
        EXPECT_TRUE(dialog->Visible());
        app.Click(dialog->Cancel_ZEVButton);
    });
    EXPECT_EQ(result, mrCancel);
    ASSERT_EQ(app.Boxes().size(), 1u);
    EXPECT_EQ(app.Boxes()[0].Caption, "Конфигуратор КВР - ЗУВ - Ярен-М");
    EXPECT_EQ(app.Boxes()[0].Icon(), UINT{MB_ICONSTOP});
}

}  // namespace
