// The parameter catalogue: every register of every model, in topic groups, built once
// into the parameter grid. This file holds the build and the groups of general,
// network, mail and archive settings.
#include "app/MainCatalogueRows.h"
#include "app/ParameterColumns.h"
#include "platform/rtl/Convert.h"

namespace {

// Used for the rows from 1 down; the header in row 0 is left alone and the empty end row is set to
// zero afterwards.
constexpr int CatalogueRowHeight = 20;
// Byte length of the passwords the instruments keep.
constexpr Integer PasswordLength = 6;

}  // namespace

// Opens a topic group at Row, writes its header text there and leaves Row on the first line below
// it. Builders call this before they create their TCatalogueWriter, so the writer starts under the
// header and does not overwrite it.
void TMain_Form::StartCatalogueGroup(Integer Number, const String& Header, Integer& Row) {
    ParameterGroupAdd(true, &Row);
    // Read after the add, so the topic number maps to the group just opened. Looking a group up
    // through CatalogueGroups keeps working if BuildCatalogue changes the order of the groups.
    CatalogueGroups[Number] = CurrentParameterGroup;
    Pars_RedIzevozUvuv->SetCells(NameColumn, Row, Header);
    ++Row;
}

// Fills the grid from top to bottom with one running row number handed by reference from builder
// to builder, so the order of the calls is the order of the groups on screen. The choice lists
// must exist beforehand: the builders pass them on, and the sensor coefficients group takes its
// number of rows from SensorTypeList.
void TMain_Form::BuildCatalogue() {
    Integer row = 1;  // row 0 is the grid's header
    BuildDeviceInfoGroup(row);
    BuildSerialNetworkGroup(row);
    BuildNetworkAndMailGroup(row);
    BuildArchiveGroup(row);
    BuildMailAlertsGroup(row);
    BuildAnalogSettingsGroup(row);
    BuildAnalogInputGroup(row);
    BuildReadingsGroup(row);
    BuildCoefficientAccessGroup(row);
    BuildCoefficientsGroup(row);
    BuildInternalCoefficientsGroup(row);
    BuildSensorCoefficientsGroup(row);
    BuildRegulatorGroup(row);
    // A group with no header closes off the last one and marks the end of the table.
    ParameterGroupAdd(true, &row);

    TRedIzevozUvuv* grid = Pars_RedIzevozUvuv;
    // The row total is known only once the builders have run. Here row is the index of the end
    // row, so counting row 0 as well gives row + 1 rows.
    grid->SetRowCount(row + 1);
    for (Integer r = 1; r <= row; ++r) grid->SetRowHeights(r, CatalogueRowHeight);
    // Has to follow the loop, which also gives this last row the normal height.
    grid->SetRowHeights(row, 0);  // the empty end row
    // Every group is open now: each node covers its header and the rows under it.
    for (Integer i = 0; i < CurrentParameterGroup; ++i)
        FParameterTree.AddNode(ParameterGroups[i].FirstRow, ParameterGroups[i].Span + 1);
}

// Named stands directly ahead of the row it belongs to, tying that row to a field of
// CatalogueRows. A row inserted between the two calls would take the name instead, so move them as
// a pair.
void TMain_Form::BuildDeviceInfoGroup(Integer& Row) {
    StartCatalogueGroup(GroupDeviceInfo, "Общая информация о приборе", Row);
    TCatalogueWriter w(*this, Row);
    TCatalogueRows& n = CatalogueRows;
    w.Named(n.ModelName);
    w.Int("Название", HoldingReg, 0, ReadOnlyRow, 0, 0, 0, 0, KindModel);
    w.Named(n.FirmwareVersion);
    w.Int("Версия ПО", HoldingReg, 2, ReadOnlyRow, 0, 0, 0, 0, KindFirmware);
    w.Named(n.SerialNumber);
    w.Int("Серийный номер", HoldingReg, 4, ReadOnlyRow, 0, 0, 0, 0, KindSerialNumber);
    w.Named(n.ServiceMode);
    w.Choice("Сервисный режим", HoldingReg, 65520, ReadOnlyRow, OffOnList.get(), 0, 0);
}

// The serial link settings sit at even holding addresses 16, 18 and 20, and all of them are
// writable.
void TMain_Form::BuildSerialNetworkGroup(Integer& Row) {
    StartCatalogueGroup(GroupSerialNetwork, "Внутренние сетевые параметры прибора", Row);
    TCatalogueWriter w(*this, Row);
    TCatalogueRows& n = CatalogueRows;
    w.Named(n.NetAddress);
    // 1 to 247 is the range Modbus allows for a single device; 0 is its broadcast address and is
    // therefore excluded. The default is the top of the range.
    w.Int("Сетевой адрес", HoldingReg, 16, WritableRow, 1, 247, 247, 1, KindNetAddress);
    w.Named(n.BaudRate);
    w.Choice("Скорость", HoldingReg, 18, WritableRow, BaudList.get(), 3, 1, KindBaudRate);
    w.Named(n.Parity);
    w.Choice("Четность", HoldingReg, 20, WritableRow, ParityList.get(), 0, 1, KindParity);
    w.Named(n.FullAccessPassword);
    // The caption is built from the same constant that sets the field length, so the two cannot
    // disagree. The closing 1 is passed for password rows and left out for the other text rows.
    w.Text("Пароль для ограничения полного доступа (" + IntToStr(PasswordLength) + " символов)", 134,
           PasswordLength, "", 1);
}

// Rows are ordered by topic, not by address, so a neighbour in the grid need not be a neighbour in
// the register map. The four numbers of an IPAddr row are the octets of its default address.
void TMain_Form::BuildNetworkAndMailGroup(Integer& Row) {
    StartCatalogueGroup(GroupNetworkAndMail, "Настройки сети и почты (ЗУВ-03.E/КВР-01.E/Ярен-М.E)", Row);
    TCatalogueWriter w(*this, Row);
    w.Choice("TCP/IP: режим DHCP-клиента", HoldingReg, 4106, WritableRow, DHCPModeList.get(), 0, 1);
    w.Choice("TCP/IP: DHCP-настройки получены", InputReg, 54, ReadOnlyRow, NoYesList.get(), 0, 0, KindDiscreteInput);
    w.IPAddr("TCP/IP: IP адрес устройства", 4096, 192, 168, 0, 254);
    w.IPAddr("TCP/IP: маска подсети", 4098, 255, 255, 255, 0);
    w.IPAddr("TCP/IP: шлюз", 4100, 192, 168, 0, 1);
    w.IPAddr("TCP/IP: DNS-сервер", 4102, 8, 8, 8, 8);
    w.IPAddr("TCP/IP: разрешенный IP адрес для подключения (1)", 4176, 0, 0, 0, 0);
    w.IPAddr("TCP/IP: разрешенный IP адрес для подключения (2)", 4178, 0, 0, 0, 0);
    w.IPAddr("TCP/IP: разрешенный IP адрес для подключения (3)", 4180, 0, 0, 0, 0);
    // An IP address takes two registers, here 4107 and 4108, which is why the port that belongs to
    // it follows at 4109.
    w.IPAddr("FTP-сервер: адрес порта данных для подключения в пассивном режиме", 4107, 192, 168, 0, 254);
    w.Int("FTP-сервер: номер порта данных для подключения в пассивном режиме", HoldingReg, 4109, WritableRow, 100, 65535,
          4000, 1, KindPlain);
    w.Text("E-mail - клиент: SMTP-сервер", 4352, 20, "smtp.example.com");
    w.Text("E-mail - клиент: POP3-сервер", 5632, 20, "pop3.example.com");
    w.Text("E-mail - клиент: учетная запись", 4432, 20, "yourlogin");
    w.Text("E-mail - клиент: пароль", 4608, 20, "samplesecret", 1);
    w.Text("E-mail - клиент: адрес отправителя", 4688, 30, "device@example.com");
    w.Text("E-mail - клиент: поле \"От\" (расширение)", 4864, 30, "Прибор ЗУВ-03/КВР-01/Ярен-М");
    w.Text("E-mail - клиент: адрес получателя (1)", 4944, 30, "user1@example.com");
    w.Text("E-mail - клиент: адрес получателя (2)", 5120, 30, "user2@example.com");
    w.Text("E-mail - клиент: адрес получателя (3)", 5200, 30, "user3@example.com");
    // The unit is ten seconds: the limits 6 and 1000 mean one minute and 10000 s, and the default
    // 60 means ten minutes.
    w.Int("E-mail - клиент: период проверки почты, x10с", HoldingReg, 5631, WritableRow, 6, 1000, 60, 1, KindPlain);
    w.Text("Синхронизация времени: NTP-сервер", 5376, 20, "ntp.example.com");
    w.Choice("Синхронизация времени: часовой пояс", HoldingReg, 5456, WritableRow, TimeZoneList.get(), 19, 1);
    // Also in tens of seconds, so the default 360 is one hour.
    w.Int("Синхронизация времени: период синхронизации, x10с", HoldingReg, 5457, WritableRow, 6, 1000, 360, 1, KindPlain);
    w.Int("Синхронизация времени: текущее время", InputReg, 5458, ReadOnlyRow, 0, 0, 0, 1, KindDateTime);
    w.Choice("Синхронизация времени: время синхронизировано", InputReg, 51, ReadOnlyRow, NoYesList.get(), 0, 0,
             KindDiscreteInput);
    // The input register reports the outcome of the command the holding register starts.
    w.Named(CatalogueRows.LastResponseCode);
    w.Choice("Последний ответный код", InputReg, 4192, ReadOnlyRow, ResponseCodeList.get(), 0, 1);
    // Shares the number 4192 with the row above; only the register table tells them apart, so an
    // address alone does not identify a row.
    w.Choice("Выполнить команду", HoldingReg, 4192, WritableRow, MailCommandList.get(), 0, 1);
}

// The rows draw on registers 816 to 826 in an order that suits the reader. The two times take two
// registers each, 818 and 820, and the state and progress come from input registers while the
// settings are holding registers.
void TMain_Form::BuildArchiveGroup(Integer& Row) {
    StartCatalogueGroup(GroupArchive, "Работа с архивом (ЗУВ-03.E/КВР-01.E/Ярен-М.E)", Row);
    TCatalogueWriter w(*this, Row);
    w.Choice("Режим архивации", HoldingReg, 816, WritableRow, ArchiveModeList.get(), 1, 1);
    w.Int("Интервал выборки данных, с", HoldingReg, 817, WritableRow, 5, 10000, 5, 1, KindPlain);
    w.Choice("Высылать архив по почте после завершения цикла", HoldingReg, 825, WritableRow, NoYesList.get(), 0, 1);
    w.Choice("Формат файла для отправки", HoldingReg, 826, WritableRow, FileFormatList.get(), 0, 1);
    w.Choice("Процесс архивации", HoldingReg, 822, WritableRow, OffOnList.get(), 0, 1);
    w.Int("Время начала архива", InputReg, 818, ReadOnlyRow, 0, 0, 0, 1, KindDateTime);
    w.Int("Время окончания архива", InputReg, 820, ReadOnlyRow, 0, 0, 0, 1, KindDateTime);
    w.Int("Процент заполнения архива", InputReg, 823, ReadOnlyRow, 0, 100, 0, 1, KindPercent);
    w.Choice("Ошибка при работе с энергонезависимой памятью", InputReg, 52, ReadOnlyRow, NoYesList.get(), 0, 0,
             KindDiscreteInput);
    w.Choice("Выполнить команду", HoldingReg, 824, WritableRow, ArchiveCommandList.get(), 0, 1);
}

// Writes the same five rows for each of four channels, whose register blocks have one layout and
// lie 16 apart.
void TMain_Form::BuildMailAlertsGroup(Integer& Row) {
    StartCatalogueGroup(GroupMailAlerts, "Настройки оповещений почтовым клиентом (ЗУВ-03.E/КВР-01.E/Ярен-М.E)", Row);
    TCatalogueWriter w(*this, Row);
    // The position in this array selects the register block, so the order is part of the register
    // map and not just of the display. The loop bound of 4 has to match its length.
    const char* const channels[] = {"относительной влажности", "температуры", "точки росы", "\"КВР\""};
    for (Integer k = 0; k < 4; ++k) {
        const String channel = String("Канал ") + channels[k];
        // For k = 1 the upper limit is at 4113 + 16 = 4129, and for k = 3 at 4161. A channel uses
        // 4113 to 4120 plus base. A fifth one would start at 4177, inside the permitted IP address
        // that BuildNetworkAndMailGroup places at 4176.
        const Integer base = 16 * k;
        w.Float(channel + ": верхняя граница", HoldingReg, 4113 + base, WritableRow, SingleFloat, -1000, 1000, 0, 0.1f, 1,
                "%.1f");
        w.Float(channel + ": нижняя граница", HoldingReg, 4115 + base, WritableRow, SingleFloat, -1000, 1000, 0, 0.1f, 1,
                "%.1f");
        w.Float(channel + ": гистерезис", HoldingReg, 4117 + base, WritableRow, SingleFloat, -1000, 1000, 0, 0.1f, 1,
                "%.1f");
        w.Int(channel + ": количество сообщений в сутки", HoldingReg, 4119 + base, WritableRow, 0, 99, 0, 1, KindPlain);
        w.Int(channel + ": сообщений отправлено за сутки", HoldingReg, 4120 + base, WritableRow, 0, 99, 0, 1, KindPlain);
    }
}
