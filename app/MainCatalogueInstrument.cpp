// The catalogue's groups of the instruments' measurements: the analog input, humidity
// and temperature readings, the correction coefficients and the regulator relays.
#include "app/MainCatalogueRows.h"
#include "platform/rtl/Convert.h"

namespace {

// Sets both the length of the two password fields and the number shown in their captions.
constexpr Integer CoefficientPasswordLength = 6;
// With two registers to an entry, the log covers input registers 1036 to 1075.
constexpr Integer AccessLogLength = 20;

// Completes a caption that the caller leaves open: Prefix must end with the opening bracket, since
// the closing one is added here. IntToStr yields a String, so the plus signs join text and do not
// move the Prefix pointer.
String CoefficientPasswordCaption(const char* Prefix) {
    return Prefix + IntToStr(CoefficientPasswordLength) + " символов)";
}

}  // namespace

// Settings of the analog input, followed by one read-only service value. Register numbers repeat
// between tables: the service value is input register 16, while holding register 16 is the network
// address in BuildSerialNetworkGroup.
void TMain_Form::BuildAnalogSettingsGroup(Integer& Row) {
    StartCatalogueGroup(GroupAnalogSettings, "Параметры аналогового входа (КВР-01.RS/КВР-01.E)", Row);
    TCatalogueWriter w(*this, Row);
    TCatalogueRows& n = CatalogueRows;
    w.Named(n.SensorType);
    w.Choice("Тип датчика", HoldingReg, 32, WritableRow, SensorTypeList.get(), 14, 1);
    w.Int("Постоянная времени цифрового фильтра", HoldingReg, 34, WritableRow, 0, 10, 1, 1, KindPlain);
    w.Float("Ограничение пиков", HoldingReg, 132, WritableRow, SingleFloat, -100000, 100000, 0, 0.1f, 3, "%.3f");
    w.Choice("Учет ТХС", HoldingReg, 38, WritableRow, OffOnList.get(), 1, 1);
    // The one Float row in this file that passes a number, 10, where the others pass SingleFloat.
    // Its limits of 0.1 and 5 and its default of 0.3 are in seconds, as the caption says.
    w.Float("Период опроса датчика, c.", HoldingReg, 42, WritableRow, 10, 0.1f, 5, 0.3f, 0.1f, 1, "%.1f");
    w.Named(n.RangeLow);
    w.Float("Нижняя граница", HoldingReg, 44, WritableRow, SingleFloat, -100000, 100000, 0, 0.1f, 3, "%.3f");
    w.Float("Верхняя граница", HoldingReg, 46, WritableRow, SingleFloat, -100000, 100000, 0, 0.1f, 3, "%.3f");
    w.Named(n.ServiceInput);
    w.Float("Значение на входе (сервисное)", InputReg, 16, ReadOnlyRow, SingleFloat, 0.1f, 1.1f, 0.1f, 0.1f, 3, "%.3f");
}

// Live values of the analog input. Poll is called afresh ahead of each row it concerns and comes
// before Named when both apply, so a row added here needs its own call.
void TMain_Form::BuildAnalogInputGroup(Integer& Row) {
    StartCatalogueGroup(GroupAnalogInput, "Универсальный аналоговый вход (КВР-01.RS/КВР-01.E)", Row);
    TCatalogueWriter w(*this, Row);
    TCatalogueRows& n = CatalogueRows;
    w.Poll();
    w.Named(n.MeasuredValue);
    w.Float("Измеренное значение КВР", InputReg, 0, ReadOnlyRow, SingleFloat, 0.1f, 1.1f, 0.1f, 0.1f, 3, "%.3f");
    w.Poll();
    w.Named(n.ErrorRegister);
    w.Choice("Регистр ошибки", InputReg, 6, ReadOnlyRow, ErrorList.get(), 0, 1);
    // A plain yes or no flag, separate from the error register above, whose value is looked up in
    // ErrorList. This row has no Poll of its own.
    w.Choice("Ошибка датчика", InputReg, 47, ReadOnlyRow, NoYesList.get(), 0, 0, KindDiscreteInput);
    w.Poll();
    w.Named(n.DeviceTemperature);
    w.Float("Температура прибора", InputReg, 8, ReadOnlyRow, SingleFloat, 0.1f, 1.1f, 0.1f, 0.1f, 1, "%.1f");
}

// Live humidity and temperature readings, all read-only. The floats and the yes or no flags have
// interleaved numbers, such as 36, 38, 40 and 41, so KindDiscreteInput has to stay on the flags.
void TMain_Form::BuildReadingsGroup(Integer& Row) {
    StartCatalogueGroup(GroupReadings, "Показания температуры и влажности (ЗУВ-03/Ярен-М)", Row);
    TCatalogueWriter w(*this, Row);
    TCatalogueRows& n = CatalogueRows;
    w.Poll();
    w.Named(n.Humidity);
    w.Float("Относительная влажность RH, %", InputReg, 22, ReadOnlyRow, SingleFloat, 0, 100, 100, 0.1f, 1, "%.1f");
    w.Poll();
    w.Named(n.Temperature);
    w.Float("Температура, град.C", InputReg, 34, ReadOnlyRow, SingleFloat, -50, 150, 0, 0.1f, 1, "%.1f");
    w.Poll();
    w.Float("Температура точки росы, град.C", InputReg, 36, ReadOnlyRow, SingleFloat, -50, 150, 0, 0.1f, 1, "%.1f");
    w.Poll();
    w.Named(n.Heating);
    w.Choice("Режим нагрева", InputReg, 38, ReadOnlyRow, NoYesList.get(), 0, 0, KindDiscreteInput);
    w.Poll();
    w.Named(n.SensorError);
    w.Choice("Ошибка датчика", InputReg, 40, ReadOnlyRow, NoYesList.get(), 0, 0, KindDiscreteInput);
    // This row and the next describe the additional temperature sensor and, unlike the readings
    // above, are written without Poll.
    w.Choice("Наличие доп.датчика температуры", InputReg, 53, ReadOnlyRow, NoYesList.get(), 0, 0, KindDiscreteInput);
    w.Float("Показания доп.датчика температуры, град.C", InputReg, 41, ReadOnlyRow, SingleFloat, -50, 150, 0, 0.1f, 1,
            "%.1f");
}

// Access mode, passwords and access journal for the correction coefficients. The writable settings
// are holding registers 1024 to 1033, and the journal is in input registers from 1034 on.
void TMain_Form::BuildCoefficientAccessGroup(Integer& Row) {
    StartCatalogueGroup(GroupCoefficientAccess, "Доступ к поправочным коэффициентам (ЗУВ-03/Ярен-М)", Row);
    TCatalogueWriter w(*this, Row);
    w.Named(CatalogueRows.CoefficientAccess);
    w.Choice("Режим доступа к поправочным коэффициентам", HoldingReg, 1024, WritableRow, OffOnList.get(), 1, 1);
    // This password and the one below have the same length but separate registers, 1025 and 1029:
    // the first caption is for the access password, the second for the one entered to gain access.
    w.Text(CoefficientPasswordCaption("Пароль доступа к поправочным коэффициентам ("), 1025, CoefficientPasswordLength, "", 1);
    w.Text(CoefficientPasswordCaption("Пароль для входа в режим доступа к поправочным коэффициентам ("), 1029,
           CoefficientPasswordLength, "", 1);
    // A date and time takes two registers, so this one extends over holding register 1034. The
    // counter in the next row is input register 1034, in another table, and does not collide with
    // it.
    w.Int("Время доступа", HoldingReg, 1033, WritableRow, 0, 0, 0, 1, KindDateTime);
    w.Int("Количество обращений к поправочным коэффициентам", InputReg, 1034, ReadOnlyRow, 0, 65535, 0, 1, KindPlain);
    w.Int("Индекс в списке журнала для последнего обращения", InputReg, 1035, ReadOnlyRow, 0, 65535, 0, 1, KindPlain);
    // The instrument's access log, which the calibration window reads as one block.
    for (Integer i = 0; i < AccessLogLength; ++i)
        w.Int("Время доступа", InputReg, 1036 + 2 * i, ReadOnlyRow, 0, 0, 0, 1, KindDateTime);
}

// Five read-only readings come first, then the eight writable numbers of the two-point
// characteristics. The named row is the first reading, so the first characteristic value lies five
// rows below it.
void TMain_Form::BuildCoefficientsGroup(Integer& Row) {
    StartCatalogueGroup(GroupCoefficients, "Поправочные коэффициенты (ЗУВ-03/Ярен-М)", Row);
    TCatalogueWriter w(*this, Row);
    w.Named(CatalogueRows.Coefficients);
    // Input number 52 is used twice in the catalogue: here as a float and in BuildArchiveGroup as
    // a memory error flag. The flag's KindDiscreteInput is what separates them.
    w.Float("Температура SHT, град.C", InputReg, 52, ReadOnlyRow, SingleFloat, -50, 150, 0, 0.1f, 1, "%.1f");
    w.Float("Относительная влажность RH, % (без коррекции)", InputReg, 20, ReadOnlyRow, SingleFloat, 0, 100, 100, 0.1f, 1,
            "%.1f");
    w.Float("Температура, град.C (без коррекции)", InputReg, 32, ReadOnlyRow, SingleFloat, -50, 150, 0, 0.1f, 1, "%.1f");
    // By the captions, humidity is available at three stages: 18 without adjustment, 20 without
    // correction and 22 as the final reading in BuildReadingsGroup. Temperature has the same three
    // at 24, 32 and 34.
    w.Float("Относительная влажность RH, % (без юстировки)", InputReg, 18, ReadOnlyRow, SingleFloat, 0, 100, 100, 0.1f, 1,
            "%.1f");
    w.Float("Температура, град.C (без юстировки)", InputReg, 24, ReadOnlyRow, SingleFloat, -50, 150, 0, 0.1f, 1, "%.1f");
    // Registers 74 to 78 between the two humidity points belong to the internal coefficients.
    struct Point { const char* Caption; Integer Address; Single Min, Max, Default; };
    // Each characteristic is two points, each a true value paired with a measured one. The
    // defaults put the points at 0/0 and 100/100, where true and measured agree, so a straight
    // line through them changes nothing. Addresses are written out because the numbering has a
    // gap: 72 is followed by 80.
    const Point points[] = {
        {"Характеристика - Относит.влажность: ист.значение в т.1", 68, 0, 100, 0},
        {"Характеристика - Относит.влажность: изм.значение в т.1", 70, 0, 100, 0},
        {"Характеристика - Относит.влажность: ист.значение в т.2", 72, 0, 100, 100},
        {"Характеристика - Относит.влажность: изм.значение в т.2", 80, 0, 100, 100},
        {"Характеристика - Температура: ист.значение в т.1", 82, -50, 150, 0},
        {"Характеристика - Температура: изм.значение в т.1", 84, -50, 150, 0},
        {"Характеристика - Температура: ист.значение в т.2", 86, -50, 150, 100},
        {"Характеристика - Температура: изм.значение в т.2", 88, -50, 150, 100},
    };
    for (const Point& p : points)
        w.Float(p.Caption, HoldingReg, p.Address, WritableRow, SingleFloat, p.Min, p.Max, p.Default, 0.1f, 1, "%.1f");
}

// Three blocks in a fixed sequence: one cold junction shift, fourteen converter values and eight
// humidity and temperature values. Counted from the named row, the converter values start at
// offset 1 and the last block at offset 15.
void TMain_Form::BuildInternalCoefficientsGroup(Integer& Row) {
    StartCatalogueGroup(GroupInternalCoefficients, "Внутренние поправочные коэффициенты прибора", Row);
    TCatalogueWriter w(*this, Row);
    w.Named(CatalogueRows.InternalCoefficients);
    // The first fifteen are written only by the calibration window: read-only in the grid.
    w.Float("Сдвиг значения температуры холодного спая", HoldingReg, 48, ReadOnlyRow, SingleFloat, -20, 20, 0, 0.01f, 1,
            "%.1f");
    // Has no Max field because all the converter rows share the upper limit 10000, given in the
    // loop.
    struct Point { const char* Caption; Integer Address; Single Min, Default; };
    // The addresses are not continuous. The jump from 102 to 114, for example, passes over 104 and
    // 106, which the second table below uses for temperature.
    const Point adc[] = {
        {"Характеристика АЦП+Опор.Резистор: ист.значение в т.1", 54, 0, 0},
        {"Характеристика АЦП+Опор.Резистор: изм.значение в т.1", 56, 0, 0},
        {"Характеристика АЦП+Опор.Резистор: ист.значение в т.2", 64, 0, 1},
        {"Характеристика АЦП+Опор.Резистор: изм.значение в т.2", 66, 0, 1},
        {"Характеристика АЦП (шкала x1): ист.значение в т.1", 96, -10000, 0},
        {"Характеристика АЦП (шкала x1): изм.значение в т.1", 98, -10000, 0},
        {"Характеристика АЦП (шкала x1): ист.значение в т.2", 100, -10000, 0},
        {"Характеристика АЦП (шкала x1): изм.значение в т.2", 102, -10000, 0},
        {"Характеристика АЦП (шкала x1): ист.значение в т.3", 114, -10000, 0},
        {"Характеристика АЦП (шкала x1): изм.значение в т.3", 116, -10000, 0},
        {"Характеристика АЦП (шкала x8): ист.значение в т.1", 118, -10000, 0},
        {"Характеристика АЦП (шкала x8): изм.значение в т.1", 120, -10000, 0},
        {"Характеристика АЦП (шкала x8): ист.значение в т.2", 128, -10000, 0},
        {"Характеристика АЦП (шкала x8): изм.значение в т.2", 130, -10000, 0},
    };
    for (const Point& p : adc)
        w.Float(p.Caption, HoldingReg, p.Address, ReadOnlyRow, SingleFloat, p.Min, 10000, p.Default, 0.01f, 3, "%.3f");
    // Carries its own Max, since humidity ends at 100 and temperature at 150.
    struct Internal { const char* Caption; Integer Address; Single Min, Max, Default; };
    // The captions are the same as in BuildCoefficientsGroup, so only the group and the address
    // tell the rows apart. These addresses fill gaps left there: 74 to 78 lie between its 72 and
    // 80, and 90 to 94 follow its 88.
    const Internal internal[] = {
        {"Характеристика - Относит.влажность: ист.значение в т.1", 74, 0, 100, 0},
        {"Характеристика - Относит.влажность: изм.значение в т.1", 76, 0, 100, 0},
        {"Характеристика - Относит.влажность: ист.значение в т.2", 78, 0, 100, 100},
        {"Характеристика - Относит.влажность: изм.значение в т.2", 90, 0, 100, 100},
        {"Характеристика - Температура: ист.значение в т.1", 92, -50, 150, 0},
        {"Характеристика - Температура: изм.значение в т.1", 94, -50, 150, 0},
        {"Характеристика - Температура: ист.значение в т.2", 104, -50, 150, 100},
        {"Характеристика - Температура: изм.значение в т.2", 106, -50, 150, 100},
    };
    // Writable in the grid, unlike the converter rows above, and shown with one decimal instead of
    // three.
    for (const Internal& p : internal)
        w.Float(p.Caption, HoldingReg, p.Address, WritableRow, SingleFloat, p.Min, p.Max, p.Default, 0.1f, 1, "%.1f");
}

// Writes a shift row and a slope row for each sensor type, so the group grows with SensorTypeList.
// The two rows must stay together and in this order, because the calibration window counts in
// steps of two.
void TMain_Form::BuildSensorCoefficientsGroup(Integer& Row) {
    StartCatalogueGroup(GroupSensorCoefficients, "Поправочные коэффициенты датчиков (КВР-01)", Row);
    TCatalogueWriter w(*this, Row);
    // The calibration window finds the pair of sensor type s at first slot + 2(s - 1).
    w.Named(CatalogueRows.SensorCoefficients);
    // Starts at 1, so entry 0 of the list gets no coefficients; a list with no further entries
    // leaves the group with just its header.
    for (Integer s = 1; s < SensorTypeList->Count(); ++s) {
        const String sensor = "\"" + SensorTypeList->Strings(s) + "\"";
        // Type s = 3 has its shift at 256 + 4 = 260 and its slope at 512 + 4 = 516. The shift
        // block has room for 128 types: the last would use 510, and one more would run into the
        // slopes at 512.
        w.Float("Сдвиг характеристики для датчика " + sensor, HoldingReg, 256 + 2 * (s - 1), WritableRow, SingleFloat, -32,
                32, 0, 0.01f, 5, "%.5f");
        // The default slope of 1 and shift of 0 form the neutral pair of a linear correction. The
        // slopes can also serve 128 types before reaching register 768, where the regulator
        // settings begin.
        w.Float("Наклон характеристики для датчика " + sensor, HoldingReg, 512 + 2 * (s - 1), WritableRow, SingleFloat,
                -3.2f, 3.2f, 1, 0.001f, 5, "%.5f");
    }
}

// The same set of rows for two relays: regulation on or off, inversion, two set points, the
// present state and forced switching. Only the state is read-only, and it alone is preceded by
// Poll.
void TMain_Form::BuildRegulatorGroup(Integer& Row) {
    StartCatalogueGroup(GroupRegulator,
                        "Настройки регулятора (ЗУВ-03.RS.Р/ЗУВ-03.E/КВР-01.E/Ярен-М.RS.Р/Ярен-М.E)", Row);
    TCatalogueWriter w(*this, Row);
    TCatalogueRows& n = CatalogueRows;
    w.Choice("Реле 1: Регулирование по каналу влажности для ЗУВ-03/Ярен-М", HoldingReg, 768, WritableRow, OffOnList.get(),
             0, 1);
    // Inversion is at 771 for relay 1 and 770 for relay 2, the reverse of the order of the
    // regulation switches at 768 and 769. Do not derive these addresses from the relay number.
    w.Choice("Реле 1: Инвертировать состояние", HoldingReg, 771, WritableRow, NoYesList.get(), 0, 1);
    w.Named(n.Relay1Upper);
    // The captions make this the switch-off point and the lower one the switch-on point. With the
    // defaults, the relay goes on at 40 and off at 50, which leaves a band of 10 between the two.
    w.Float("Реле 1: Верхняя уставка (выключение), RH%", HoldingReg, 784, WritableRow, SingleFloat, 0, 100, 50, 0.1f, 1,
            "%.1f");
    w.Named(n.Relay1Lower);
    w.Float("Реле 1: Нижняя уставка (включение), RH%", HoldingReg, 786, WritableRow, SingleFloat, 0, 100, 40, 0.1f, 1,
            "%.1f");
    w.Poll();
    w.Choice("Реле 1: Состояние реле (RH)", InputReg, 42, ReadOnlyRow, OffOnList.get(), 0, 0, KindDiscreteInput);
    w.Choice("Реле 1: Принудительное включение симистора (RH)", HoldingReg, 800, WritableRow, OffOnList.get(), 0, 1);
    w.Choice("Реле 2: Регулирование по каналу тем-ры для ЗУВ-03/Ярен-М/по каналу КВР-01", HoldingReg, 769, WritableRow,
             OffOnList.get(), 0, 1);
    w.Choice("Реле 2: Инвертировать состояние реле", HoldingReg, 770, WritableRow, NoYesList.get(), 0, 1);
    w.Named(n.Relay2Upper);
    // The limits are far wider than the 0 to 100 of relay 1 and the caption gives no unit, because
    // this relay follows either the temperature or the analog input, depending on the model.
    w.Float("Реле 2: Верхняя уставка (выключение)", HoldingReg, 788, WritableRow, SingleFloat, -1000, 1000, 30, 0.1f, 1,
            "%.1f");
    w.Named(n.Relay2Lower);
    w.Float("Реле 2: Нижняя уставка (включение)", HoldingReg, 790, WritableRow, SingleFloat, -1000, 1000, 20, 0.1f, 1,
            "%.1f");
    w.Poll();
    w.Choice("Реле 2: Состояние реле", InputReg, 44, ReadOnlyRow, OffOnList.get(), 0, 0, KindDiscreteInput);
    w.Choice("Реле 2: Принудительное включение симистора", HoldingReg, 801, WritableRow, OffOnList.get(), 0, 1);
}
