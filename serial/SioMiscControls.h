#pragma once
// The visual component bases of the serial library. Like the non-visual base in
// SioMisc.h, each publishes the library's version: Version reads it and writes are
// ignored. Kept apart from SioMisc.h so that the dispatcher's units do not pull in the
// control framework.
#include "platform/ui/Forms.h"
#include "platform/ui/OleControl.h"
#include "serial/SioMisc.h"

class TSioBaseWinControl : public TWinControl {
public:
    using TWinControl::TWinControl;
    String Version() const { return SioVersion; }
    void SetVersion(const String&) {}
};

class TSioBaseOleControl : public TOleControl {
public:
    using TOleControl::TOleControl;
    String Version() const { return SioVersion; }
    void SetVersion(const String&) {}
};

class TSioBaseGraphicControl : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    String Version() const { return SioVersion; }
    void SetVersion(const String&) {}
};

class TSioBaseScrollingWinControl : public TScrollingWinControl {
public:
    using TScrollingWinControl::TScrollingWinControl;
    String Version() const { return SioVersion; }
    void SetVersion(const String&) {}
};
