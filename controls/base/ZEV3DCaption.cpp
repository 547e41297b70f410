/*
 * Copies, describes and changes the 3-D look of a caption and, in the derived class, its rotation.
 * Every setter goes through Store, which writes a value and calls Change only when it differs.
 * Code that sets several fields at once writes them directly and reports once at the end. The
 * rotated caption builds on the plain one: its Assign and GetSetStr call the inherited version and
 * add the angle.
 */
#include "controls/base/ZEV3DCaption.h"

#include "platform/rtl/Convert.h"

// ---- TZEV3DCaption ----

void TZEV3DCaption::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TZEV3DCaption*>(Source);
    if (other == nullptr) {
        TZEVObject::Assign(Source);
        return;
    }
    // The fields are written directly because each setter would report its own change for every
    // value that differs.
    FStyle = other->FStyle;
    FLightColor = other->FLightColor;
    FShadowColor = other->FShadowColor;
    FLightDepth = other->FLightDepth;
    FShadowDepth = other->FShadowDepth;
    FDisabledStyle = other->FDisabledStyle;
    FTracing = other->FTracing;
    Change();
}

String TZEV3DCaption::GetSetStr() {
    // FStyle is the index, so the names must stay in the order of the style enumeration.
    static const char* const names[] = {"Disabled", "sunken",        "raised", "sunken shadow",
                                        "raised shadow", "PColor sunken", "",       "shadow",
                                        "outline",  "extrude",       "extrude enh"};
    return String("{") + names[FStyle] + "}";
}

void TZEV3DCaption::SetStyle(TZEVThreeDStyle Value) { Store(FStyle, Value); }
void TZEV3DCaption::SetLightColor(TColor Value) { Store(FLightColor, Value); }
void TZEV3DCaption::SetShadowColor(TColor Value) { Store(FShadowColor, Value); }
void TZEV3DCaption::SetLightDepth(Byte Value) { Store(FLightDepth, Value); }
void TZEV3DCaption::SetShadowDepth(Byte Value) { Store(FShadowDepth, Value); }
void TZEV3DCaption::SetOrientation(TZEVThreeDOrientation Value) { Store(FOrientation, Value); }
void TZEV3DCaption::SetDisabledStyle(TZEVDisabledStyle Value) { Store(FDisabledStyle, Value); }
void TZEV3DCaption::SetTracing(Integer Value) { Store(FTracing, Value); }

// ---- TZEVFxCaption ----

void TZEVFxCaption::Assign(TPersistent* Source) {
    if (auto* other = dynamic_cast<TZEVFxCaption*>(Source)) {
        BeginUpdate();
        FAngle = other->FAngle;
        FPosX = other->FPosX;
        FPosY = other->FPosY;
        TZEV3DCaption::Assign(Source);  // its change is held back...
        EndUpdate(true);                // ...so that one change reports both parts
        return;
    }
    // A plain 3-D caption gives only the settings both classes share; angle and position stay as
    // they are.
    TZEV3DCaption::Assign(Source);
}

String TZEVFxCaption::GetSetStr() {
    String text = TZEV3DCaption::GetSetStr();
    if (FAngle == 0) return text;
    // The closing brace gives way to the angle: "{raised}" at 90 degrees becomes "{raised, rot:
    // 90°}", and "{Disabled}" becomes "{ rot: 90°}".
    if (text == "{Disabled}")
        text = "{";
    else
        text.back() = ',';
    return text + " rot: " + IntToStr(FAngle) + "°}";
}

// Reduced before Store compares, so 450 is kept as 90, and 360 on an unrotated caption reports
// nothing. The cast gives both arguments the single type that Store's template deduces.
void TZEVFxCaption::SetAngle(TZEVAngle Value) { Store(FAngle, static_cast<TZEVAngle>(Value % 360)); }

void TZEVFxCaption::SetPosXY(Word X, Word Y) {
    if (X == FPosX && Y == FPosY) return;
    BeginUpdate();
    FPosX = X;
    FPosY = Y;
    EndUpdate(true);
}
