// The settings file beside the program: connection settings, a few switches and the
// address history, read once at start and written once when the main window closes.
#include "app/Main.h"
#include "app/PortSettings.h"
#include "app/SharedTexts.h"
#include "controls/ZEVListBox.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/FileText.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menus.h"
#include "platform/win/MessageBoxes.h"

namespace {

const char* const Section = "Settings";
constexpr Integer DomainNameLength = 32;

// A stored number outside Min..Max reads as the default.
Integer ReadInRange(TIniFile& Ini, const char* Key, Integer Default, Integer Min, Integer Max) {
    const Integer value = Ini.ReadInteger(Section, Key, Default);
    return value >= Min && value <= Max ? value : Default;
}

// UDP requests never address serial 0: it means "not set" and becomes 65535.
Word NonZeroSerial(Integer Value) { return Value == 0 ? 65535 : static_cast<Word>(Value); }

// The connection window's address history, one group of keys per entry.
void WriteAddressHistory(TCustomIniFile& ini) {
    TZEVListBox* history = PortSettings_Form->AddrHistory_ZEVListBox;
    for (int i = 0; i < history->GetCount(); ++i) {
        const String n = IntToStr(i);
        const String framing = history->ItemPart(i, HistoryFraming);
        ini.WriteString(Section, "Name_AddrHis" + n, history->ItemPart(i, HistoryModel));
        ini.WriteInteger(Section, "ID_AddrHis" + n, StrToIntDef(history->ItemPart(i, HistoryId), 0));
        ini.WriteString(Section, "Addr_AddrHis" + n, history->ItemPart(i, HistoryAddress));
        ini.WriteString(Section, "Port_AddrHis" + n, history->ItemPart(i, HistoryPort));
        ini.WriteBool(Section, "MBTCPIP_RTU_AddrHis" + n, !framing.empty() && framing.back() == '1');
    }
}

// What the start says of a settings file that is there but was not read (ReadError, or one
// too large to be read): the factory settings stand in for its own, and the exit leaves it
// as it is.
String NotReadAtStartText(const String& FileName, int ReadError) {
    const String why = ReadError != 0 ? "Файл не удалось прочитать (" + FileOpenErrorText(ReadError) + ")"
                                      : String("Файл больше 1 МБ");
    return "Ошибка чтения файла '" + FileName + "': " + why +
           ": используются заводские настройки, файл будет оставлен как есть.";
}

}  // namespace

void TMain_Form::SetDefaultNetworkSettings() {
    BoudRate_index = 3;
    Parity_index = 1;
    NetAddr = 247;
    DevIP = DefaultDeviceIP;
    DevPort = "502";
    MBTCPIP_RTU = true;
    if (PortSettings_Form != nullptr) PortSettings_Form->ShowSettings();
}

void TMain_Form::ReadSettings() {
    SetDefaultNetworkSettings();
    SettingsFileName = ProgramDir() + ChangeFileExt(ExtractFileName(ProgramFileName()), ".ini");
    // What a save cut short left beside the file goes; the file itself is whole.
    RemoveStaleFileReplacements(SettingsFileName);
    SettingsFile.reset();
    SettingsReadError = 0;
    if (!FileExists(SettingsFileName)) {
        ReadParsOnExpand_MenuItem->SetChecked(false);
        Log = false;
        Log_MenuItem->SetChecked(false);
        SetDefaultNetworkSettings();
        return;
    }
    SettingsFile = std::make_unique<TIniFile>(SettingsFileName);
    TIniFile& ini = *SettingsFile;
    // A file that cannot be read gives every setting its factory value, as a missing one.
    SettingsReadError = ini.ReadError();
    CommPort_index = ReadInRange(ini, "CommPort_index", 0, 0, static_cast<Integer>(CommPortTable.size()) - 1);
    BoudRate_index = ReadInRange(ini, "BoudRate_index", 3, 0, 7);
    Parity_index = ReadInRange(ini, "Parity_index", 1, 0, 2);
    NetAddr = ReadInRange(ini, "NetAddr", 247, 2, 247);
    Retries = ReadInRange(ini, "Retries", 3, 1, 10);
    Log = ini.ReadBool(Section, "Log", false);
    Log_MenuItem->SetChecked(Log);
    FltFmtEna = ini.ReadBool(Section, "FltFmtEna", true);
    ConnMode = static_cast<TConnectionMode>(ReadInRange(ini, "ConnMode", SerialMode, SerialMode, UDPMode));
    DevIP = ini.ReadString(Section, "DevIP", DefaultDeviceIP);
    DevPort = ini.ReadString(Section, "DevPort", "502");
    DomenName = ini.ReadString(Section, "DomenName", "").substr(0, DomainNameLength);
    Domen_IP_Mode = ini.ReadBool(Section, "Domen_IP_Mode", false);
    MBTCPIP_RTU = ini.ReadBool(Section, "MBTCPIP_RTU", true);
    WinsockTimeout = ReadInRange(ini, "WinsockTimeout", 3, 1, 60);
    ModbusRTUTimeout = ReadInRange(ini, "ModbusRTUTimeout", 50, 10, 300);
    ReadParsOnExpand_MenuItem->SetChecked(ini.ReadBool(Section, "ReadParsOnExpand", false));
    SenderTimerInterval_TCPIP_MODE = ReadInRange(ini, "SenderTimerInterval_TCPIP_MODE", 400, 10, 1000);
    SerNum = NonZeroSerial(ini.ReadInteger(Section, "SerNum", 65535));
    // Said now, so that the user knows before changing anything that nothing changed will be kept.
    if (SettingsReadError != 0 || SettingsFileTooLarge(SettingsFileName))
        Application->MessageBox(NotReadAtStartText(SettingsFileName, SettingsReadError).c_str(), ApplicationCaption,
                                MB_ICONWARNING);
}

void TMain_Form::WriteSettings() {
    // The factory values that stood in for a file not read at start never replace it, even
    // if it reads now: the user's settings are in the file alone.
    const String unread = UnreadSettingsFileRefusal(SettingsFileName, SettingsReadError);
    if (!unread.empty()) throw EIniFileException(WriteErrorText(SettingsFileName, unread));
    // Every value goes into memory first and the file is replaced once, whole: a failure
    // (a full disk, a killed program) leaves the old file as it was.
    TMemIniFile ini(SettingsFileName);
    ini.WriteInteger(Section, "CommPort_index", CommPort_index);
    ini.WriteInteger(Section, "BoudRate_index", BoudRate_index);
    ini.WriteInteger(Section, "Parity_index", Parity_index);
    ini.WriteInteger(Section, "NetAddr", NetAddr);
    ini.WriteBool(Section, "Log", Log);
    ini.WriteBool(Section, "FltFmtEna", FltFmtEna);
    ini.WriteInteger(Section, "Retries", Retries);
    ini.WriteInteger(Section, "ConnMode", ConnMode);
    ini.WriteString(Section, "DevIP", DevIP);
    ini.WriteString(Section, "DevPort", DevPort);
    ini.WriteString(Section, "DomenName", DomenName);
    ini.WriteBool(Section, "Domen_IP_Mode", Domen_IP_Mode);
    ini.WriteBool(Section, "MBTCPIP_RTU", MBTCPIP_RTU);
    ini.WriteInteger(Section, "WinsockTimeout", WinsockTimeout);
    ini.WriteInteger(Section, "ModbusRTUTimeout", ModbusRTUTimeout);
    ini.WriteBool(Section, "ReadParsOnExpand", ReadParsOnExpand_MenuItem->Checked());
    ini.WriteInteger(Section, "SenderTimerInterval_TCPIP_MODE", SenderTimerInterval_TCPIP_MODE);
    SerNum = NonZeroSerial(SerNum);
    ini.WriteInteger(Section, "SerNum", SerNum);
    if (PortSettings_Form != nullptr) WriteAddressHistory(ini);
    ini.UpdateFile();
}

// Closing the main window ends the program: the settings are kept first. A settings
// file that cannot be written is reported, and the program still ends.
void TMain_Form::FormClose(TObject*, TCloseAction&) {
    try {
        WriteSettings();
    } catch (const Exception& e) {
        Exception shown(e.Message());
        Application->ShowException(&shown);
    }
}
