#pragma once
// Decimal ".", thousands ",", short dates "dd.MM.yyyy" for as long as the object lives;
// the settings before it come back afterwards.
#include "platform/rtl/FormatSettings.h"

struct EnglishNumbers {
    TSavedFormatSettings Saved;
    EnglishNumbers() {
        TFormatSettings F = GetFormatSettings();
        F.DecimalSeparator = '.';
        F.ThousandSeparator = ',';
        F.DateSeparator = '.';
        F.ShortDateFormat = "dd.MM.yyyy";
        SetFormatSettings(F);
    }
};
