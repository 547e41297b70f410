#pragma once
// The main window as the program builds it, with the parameter catalogue in its grid,
// and lookups of catalogue rows by their captions.
#include <gtest/gtest.h>

#include <vector>

#include "app/Main.h"
#include "tests/app/TestMainForm.h"
#include "platform/win/MessageBoxes.h"
#include "serial/SioSelCom.h"
#include "tests/support/HeadlessApp.h"

// True when the port list the main window builds will hold a port; without one it
// tells the user that a serial connection is not possible.
inline bool AnySerialPortListed() {
    for (Cardinal n = 1; n < 256; ++n)
        if (IsPortAvailable(n)) return true;
    return false;
}

// Answers the main window's note that no serial port exists, when it will come.
inline void ExpectNoPortNote(HeadlessApp& App) {
    if (!AnySerialPortListed()) App.AnswerNextBox(IDOK, "последовательных портов");
}

// The main window that keeps the data of every good reply it applies.
class TReplyRecordingForm : public TTestMain_Form {
public:
    using TTestMain_Form::TTestMain_Form;
    std::vector<std::vector<Byte>> Replies;
    std::vector<Word> ReplySerials;  // the serial number each UDP reply came from

    void ApplyReply() override {
        Replies.emplace_back(MBTCPIPArgs.RxData, MBTCPIPArgs.RxData + MBTCPIPArgs.RxDataLen);
        ReplySerials.push_back(MBTCPIPArgs.ReplySerNum);
        TTestMain_Form::ApplyReply();
    }
};

struct MainWindow {
    HeadlessApp app;
    TReplyRecordingForm* recorder = (ExpectNoPortNote(app), app.CreateForm<TReplyRecordingForm>());
    TTestMain_Form* form = recorder;
    bool notesCleared = (app.ClearBoxes(), true);  // tests look only at the boxes they cause
    TRedIzevozUvuv* grid = form->Pars_RedIzevozUvuv;

    // The slot of the Nth row (from 0) with this caption; -1 when there is none.
    Integer SlotOf(const String& Caption, int Nth = 0) const {
        for (Integer s = 0; s < form->ParameterSlotCount; ++s) {
            const TParameterSlot& slot = form->ParameterSlots[s];
            const String& name = slot.Int ? slot.Int->Name : slot.Float ? slot.Float->Name
                               : slot.IPAddr ? slot.IPAddr->Name : slot.Text->Name;
            if (name == Caption && Nth-- == 0) return s;
        }
        return -1;
    }
    // The grid row the captioned parameter is drawn in now; -1 when there is none.
    Integer RowOf(const String& Caption, int Nth = 0) const {
        Integer s = SlotOf(Caption, Nth);
        return s < 0 ? -1 : *form->ParameterSlots[s].RowField();
    }
    IntParameter& Int(const String& Caption) { return *form->ParameterSlots[SlotOf(Caption)].Int; }
    const ParameterGroup& Group(Integer Number) const {
        return form->ParameterGroups[form->CatalogueGroups[Number]];
    }
};
