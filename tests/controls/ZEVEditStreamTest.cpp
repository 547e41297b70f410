// What older window descriptions stored for edits: the single "CustomButtonStyle" and
// the bound label as the edit's "SubLabel" data.
#include <gtest/gtest.h>

#include <functional>

#include "controls/ZEVEdit.h"
#include "controls/ZEVLabel.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"
#include "tests/controls/ControlsFixture.h"

namespace {

using EditStream = ControlsTest;

// Reads a description holding only the properties Write puts down into Edit.
void ReadEditDescription(TComponent* Edit, const std::function<void(TWriter&)>& Write) {
    TMemoryStream s;
    {
        TWriter w(&s);
        w.WriteSignature();
        w.WriteStr(Edit->ClassName());
        w.WriteStr("");
        Write(w);
        w.WriteListEnd();
        w.WriteListEnd();
    }
    s.SetPosition(0);
    s.ReadComponent(Edit);
}

TEST_F(EditStream, TheOldCustomButtonStyleSetsTheStyleAndTheFirstButtonsVisualStyle) {
    struct Case {
        const char* ident;
        TZEVUserButtonStyle style;
        bool themed;
    };
    for (const Case& c : {Case{"ubsFlat", ubsFlat, false}, Case{"ubsWinXPTool", ubsExplorer, true}}) {
        TZEVEdit edit(nullptr);
        edit.CustomButtons()->Add();
        edit.CustomButtons()->GetItem(0)->SetCtlXP(!c.themed);
        ReadEditDescription(&edit, [&](TWriter& w) {
            w.WritePropName("CustomButtonStyle");
            w.WriteIdent(c.ident);
        });
        EXPECT_EQ(edit.CustomButtonsStyle(), c.style) << c.ident;
        EXPECT_EQ(edit.CustomButtons()->GetItem(0)->CtlXP(), c.themed) << c.ident;
    }
    // Without custom buttons only the style is taken.
    TZEVEdit plain(nullptr);
    ReadEditDescription(&plain, [](TWriter& w) {
        w.WritePropName("CustomButtonStyle");
        w.WriteIdent("ubsFlat");
    });
    EXPECT_EQ(plain.CustomButtonsStyle(), ubsFlat);
}

TEST_F(EditStream, TheOldSubLabelIsReadIntoTheBoundLabel) {
    TZEVLabeledEdit edit(nullptr);
    ReadEditDescription(&edit, [](TWriter& w) {
        w.WritePropName("SubLabel");
        w.WriteStr("TZEVBoundLabel");
        w.WriteStr("SubLabel");
        w.WritePropName("Tag");
        w.WriteInteger(7);
        w.WriteListEnd();
        w.WriteListEnd();
    });
    EXPECT_EQ(edit.EditLabel()->Tag(), 7);
    EXPECT_EQ(edit.EditLabel()->Name(), "SubLabel");
    // A description of the same edit written now carries no such data.
    TMemoryStream s;
    s.WriteComponent(&edit);
    const std::string bytes(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
    EXPECT_EQ(bytes.find("SubLabel"), std::string::npos);
    EXPECT_EQ(bytes.find("CustomButtonStyle"), std::string::npos);
}

}  // namespace
