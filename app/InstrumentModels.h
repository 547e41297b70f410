#pragma once
// The instrument models the configurator serves, by their index in the model list (the
// configurator mode, TMain_Form::ModelIndex): their names, which family each belongs to
// and what it has, how the mode menu's and the mode dialog's entries (which leave out the
// one model never offered) map onto them, and the identifier an instrument reports.
#include "platform/rtl/Types.h"

enum TInstrumentModel : Integer {
    ModelKvrRS = 0,  // КВР-01 meter on a serial line
    ModelZuvRS = 1,  // ЗУВ-03 transmitter on a serial line
    ModelTln = 2,  // never offered
    ModelZuvRSRegulator = 3,  // ЗУВ-03 transmitter with a regulator, on a serial line
    ModelKvrE = 4,  // КВР-01 meter on the network
    ModelZuvE = 5,  // ЗУВ-03 transmitter on the network
    ModelJarenRS = 6,  // Ярен-М meter on a serial line
    ModelJarenRSRegulator = 7,  // Ярен-М meter with a regulator, on a serial line
    ModelJarenE = 8  // Ярен-М meter on the network
};
constexpr Integer ModelCount = 9;

// The model list's entries, by model index.
constexpr const char* ModelNames[ModelCount] = {"КВР-01.RS", "ЗУВ-03.RS", "ТЛН",         "ЗУВ-03.RS.Р", "КВР-01.E",
                                                "ЗУВ-03.E",  "Ярен-М.RS", "Ярен-М.RS.Р", "Ярен-М.E"};

// A КВР-01 meter: the analog input groups and the device and sensor calibration.
constexpr bool IsKvrModel(Integer Model) { return Model == ModelKvrRS || Model == ModelKvrE; }

// The model the menu and the dialog never offer: their entry i stands for model i below
// it and for model i + 1 from it on.
constexpr Integer UnofferedModel = ModelTln;
constexpr Integer ModelOfMenuItem(Integer Item) { return Item < UnofferedModel ? Item : Item + 1; }
constexpr Integer MenuItemOfModel(Integer Model) { return Model > UnofferedModel ? Model - 1 : Model; }

// An instrument reports this plus its model's index in its register "Название".
constexpr Integer ModelIdentifierBase = 256;
