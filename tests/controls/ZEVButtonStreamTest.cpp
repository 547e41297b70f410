// What older window descriptions stored for buttons: the obsolete "Style" identifier,
// and the dock button's "AdjustSize".
#include <gtest/gtest.h>

#include <functional>

#include "controls/ZEVDockButton.h"
#include "controls/ZEVLabel.h"
#include "controls/ZEVSpeedButton.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"
#include "tests/controls/ControlsFixture.h"

namespace {

using ButtonStream = ControlsTest;

// Reads a description holding only the properties Write puts down into Button.
void ReadDescription(TComponent* Button, const std::function<void(TWriter&)>& Write) {
    TMemoryStream s;
    {
        // The inner block ends the writer's life before the stream is read, so everything it held
        // has been put into the stream.
        TWriter w(&s);
        w.WriteSignature();
        w.WriteStr(Button->ClassName());
        w.WriteStr("");
        Write(w);
        // The first end closes the list of properties, the second the list of child components,
        // which is empty here.
        w.WriteListEnd();
        w.WriteListEnd();
    }
    // Writing left the position at the end, so it goes back to the start for reading.
    s.SetPosition(0);
    s.ReadComponent(Button);
}

TEST_F(ButtonStream, TheObsoleteStyleMapsOneStyleOn) {
    struct Case {
        const char* ident;
        TZEVUserButtonStyle style;
    };
    for (const Case& c : {Case{"nbsAutoDetect", ubsWin40}, Case{"nbsWin31", ubsWin40}, Case{"nbsWin40", ubsBold},
                          Case{"nbsOther", ubsFlat}}) {
        TZEVButton button(nullptr);
        // Starting from flat, the first three cases can pass only if the stored identifier was
        // read and mapped.
        button.SetButtonStyle(ubsFlat);
        ReadDescription(&button, [&](TWriter& w) {
            w.WritePropName("Style");
            w.WriteIdent(c.ident);
        });
        EXPECT_EQ(button.ButtonStyle(), c.style) << c.ident;
    }
}

TEST_F(ButtonStream, TheDockButtonsOldAdjustSize) {
    TZEVDockButton button(nullptr);
    ReadDescription(&button, [](TWriter& w) {
        w.WritePropName("AdjustSize");
        w.WriteBoolean(false);
    });
    // The old property name is still read, and its value ends up in AdjustDockedSize.
    EXPECT_FALSE(button.AdjustDockedSize());
}

TEST_F(ButtonStream, TheSpeedButtonsOldStyleMayAskForTheVisualStyle) {
    struct Case {
        const char* ident;
        TZEVUserButtonStyle style;
        bool themed;
    };
    for (const Case& c : {Case{"ubsFlat", ubsFlat, false}, Case{"ubsWinXPTool", ubsExplorer, true}}) {
        TZEVSpeedButton button(nullptr);
        // Switched off first, so a true afterwards can only come from ubsWinXPTool, which stands
        // for a style and the theme together.
        button.SetCtlXP(false);
        ReadDescription(&button, [&](TWriter& w) {
            w.WritePropName("Style");
            w.WriteIdent(c.ident);
        });
        EXPECT_EQ(button.ButtonStyle(), c.style) << c.ident;
        EXPECT_EQ(button.CtlXP(), c.themed) << c.ident;
    }
}

TEST_F(ButtonStream, AnOldLinkLabelBecomesAnInternetLink) {
    TZEVSimpleLabel label(nullptr);
    label.SetCaption("www.example.org");
    ReadDescription(&label, [](TWriter& w) {
        w.WritePropName("UseAsJump");
        w.WriteBoolean(true);
    });
    // One stored flag sets three things: the legacy mark, the link mode and the hand cursor.
    EXPECT_TRUE(label.IsLegacyJump());
    EXPECT_EQ(label.JumpMode(), jmInternet);
    EXPECT_EQ(label.Cursor(), crHandPoint);
    // Such forms keep their links underlined.
    label.SetJumpUnderLine(false);
    // The legacy mark outranks the setter: underlining was just refused, yet the font keeps it.
    EXPECT_TRUE(label.Font()->Style().contains(fsUnderline));
}

}  // namespace
