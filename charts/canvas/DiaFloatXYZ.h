#pragma once
// Three published doubles, X, Y and Z, that tell their owner when one changes.
#include "platform/rtl/Object.h"

struct TFloatPoint3D {
    double X = 0, Y = 0, Z = 0;
    bool operator==(const TFloatPoint3D&) const = default;
};

class TFloatXYZ : public TPersistent {
public:
    explicit TFloatXYZ(TNotifyEvent ChangeEvent = nullptr) : OnChange(std::move(ChangeEvent)) {}

    double X() const { return FPoint.X; }
    void SetX(double Value) { Change(FPoint.X, Value); }
    double Y() const { return FPoint.Y; }
    void SetY(double Value) { Change(FPoint.Y, Value); }
    double Z() const { return FPoint.Z; }
    void SetZ(double Value) { Change(FPoint.Z, Value); }
    TFloatPoint3D Point() const { return FPoint; }

    // From another one the three values come over, without telling the owner.
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

    TNotifyEvent OnChange;

private:
    void Change(double& Field, double Value);
    TFloatPoint3D FPoint;
};
