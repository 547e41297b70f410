/*
 * Stores three coordinates whose setters share one comparing write, and publishes them for
 * streaming by name.
 */
#include "charts/canvas/DiaFloatXYZ.h"

#include "platform/rtl/TypInfo.h"

// Field is a member of FPoint, written before OnChange runs so the handler reads the new value. An
// equal value neither writes nor notifies.
void TFloatXYZ::Change(double& Field, double Value) {
    if (Field == Value) return;
    Field = Value;
    if (OnChange) OnChange(this);
}

void TFloatXYZ::Assign(TPersistent* Source) {
    if (auto* other = dynamic_cast<TFloatXYZ*>(Source)) {
        FPoint = other->FPoint;
        return;
    }
    TPersistent::Assign(Source);
}

const TPropList& TFloatXYZ::PublishedProperties() const {
    static const TPropList list = TPublisher<TFloatXYZ>(TPersistent::PublishedProperties())
                                      .Float("X", &TFloatXYZ::X, &TFloatXYZ::SetX)
                                      .Float("Y", &TFloatXYZ::Y, &TFloatXYZ::SetY)
                                      .Float("Z", &TFloatXYZ::Z, &TFloatXYZ::SetZ)
                                      .List();
    return list;
}
