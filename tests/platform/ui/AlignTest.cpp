// Placement of children: alignment, anchors, size limits and auto-size.
#include "tests/platform/ui/ControlProbes.h"

using namespace probes;

TEST(Align, TopLeftAndClientPanelsShareTheFormAndFollowItsSize) {
    HeadlessApp app;
    TForm* form = ShownForm(app, 300, 200);
    // Bounds takes left, top, width and height, while Rect takes left, top, right and bottom; the
    // expectations below mix the two.
    auto* top = new TBox(form, form, "Top", Bounds(0, 0, 10, 30));
    auto* left = new TBox(form, form, "Left", Bounds(0, 0, 50, 10));
    auto* client = new TBox(form, form, "Client", Bounds(0, 0, 10, 10));
    top->SetAlign(alTop);
    left->SetAlign(alLeft);
    client->SetAlign(alClient);
    EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 300, 30));
    EXPECT_EQ(left->BoundsRect(), Rect(0, 30, 50, 200));
    EXPECT_EQ(client->BoundsRect(), Rect(50, 30, 300, 200));

    form->SetClientWidth(400);
    form->SetClientHeight(250);
    app.RunUntilIdle();
    EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 400, 30));
    EXPECT_EQ(left->BoundsRect(), Rect(0, 30, 50, 250));
    EXPECT_EQ(client->BoundsRect(), Rect(50, 30, 400, 250));
    // The windows are where the controls say.
    TRect r;
    // A window's client rectangle starts at 0,0, so only the size shows: 400 - 50 = 350 wide and
    // 250 - 30 = 220 high.
    GetClientRect(client->Handle(), &r);
    EXPECT_EQ(r, Rect(0, 0, 350, 220));
}

TEST(Align, BottomAndRightStackInwardsInOrder) {
    HeadlessApp app;
    TForm* form = ShownForm(app, 300, 200);
    auto* b1 = new TSpot(form, form, "B1", Bounds(0, 150, 10, 20));
    auto* b2 = new TSpot(form, form, "B2", Bounds(0, 100, 10, 30));
    auto* r1 = new TSpot(form, form, "R1", Bounds(250, 0, 40, 10));
    b1->SetAlign(alBottom);
    b2->SetAlign(alBottom);
    // The bottom controls are served before the right one, so it gets only the height above them,
    // 0..150, and keeps its own width of 40.
    r1->SetAlign(alRight);
    EXPECT_EQ(b1->BoundsRect(), Rect(0, 180, 300, 200));  // the lower one stays lowest
    EXPECT_EQ(b2->BoundsRect(), Rect(0, 150, 300, 180));
    EXPECT_EQ(r1->BoundsRect(), Rect(260, 0, 300, 150));
    // A hidden control gives up its strip: the 20 pixels it held go to the other bottom control,
    // which slides down from 150 to 170 without a further call.
    b1->SetVisible(false);
    EXPECT_EQ(b2->BoundsRect(), Rect(0, 170, 300, 200));
}

TEST(Align, AnchorsKeepDistancesToTheAnchoredSides) {
    struct Case {
        TAnchors anchors;
        TRect expected;  // after the parent grows from 300 x 200 to 400 x 260
    };
    // The parent grows by 100 x 60. Right and bottom anchors move the control by that much,
    // opposite pairs stretch it from 40 x 30 to 140 x 90, and left with top leave it alone. With
    // no anchors the centre keeps its proportion: 220 * 400 / 300 = 293 less half the width is
    // 273, and 155 * 260 / 200 = 201 less 15 is 186.
    for (const Case& c : {Case{{akRight, akBottom}, Rect(300, 200, 340, 230)},
                          Case{{akLeft, akTop, akRight, akBottom}, Rect(200, 140, 340, 230)},
                          Case{{akLeft, akTop}, Rect(200, 140, 240, 170)},
                          Case{{}, Rect(273, 186, 313, 216)}}) {
        HeadlessApp app;
        TForm* form = ShownForm(app, 300, 200);
        auto* s = new TSpot(form, form, "S", Bounds(200, 140, 40, 30));
        s->SetAnchors(c.anchors);
        form->SetClientWidth(400);
        form->SetClientHeight(260);
        // The anchor bits in the message tell which case of the loop failed.
        EXPECT_EQ(s->BoundsRect(), c.expected) << c.anchors.bits();
    }
}

TEST(Align, ConstraintsHoldTheSizeAndGiveTheRestToTheNextControl) {
    HeadlessApp app;
    TForm* form = ShownForm(app, 300, 200);
    auto* left = new TBox(form, form, "Left", Bounds(0, 0, 50, 10));
    auto* client = new TBox(form, form, "Client", Bounds(0, 0, 10, 10));
    left->Constraints()->SetMinWidth(80);
    EXPECT_EQ(left->Width(), 80);
    // The limit also applies to later assignments: 20 is raised to 80 again.
    left->SetWidth(20);
    EXPECT_EQ(left->Width(), 80);
    left->Constraints()->SetMaxHeight(120);
    left->SetAlign(alLeft);
    client->SetAlign(alClient);
    // Left alignment would stretch the control to 200, but its maximum height stops it at 120. The
    // client control starts at the limited width of 80 and does not spread into the gap below.
    EXPECT_EQ(left->BoundsRect(), Rect(0, 0, 80, 120));
    EXPECT_EQ(client->BoundsRect(), Rect(80, 0, 300, 200));

    form->Constraints()->SetMinWidth(250);
    form->SetWidth(100);
    EXPECT_EQ(form->Width(), 250);
}

TEST(Align, AutoSizeFitsTheChildren) {
    HeadlessApp app;
    TForm* form = ShownForm(app);
    auto* box = new TBox(form, form, "Box", Bounds(10, 10, 50, 50));
    new TSpot(form, box, "S", Bounds(5, 5, 100, 70));
    // The size comes from the far edges of the child: 5 + 100 = 105 and 5 + 70 = 75, with no
    // margin added. The child is owned by the form but parented by the box, and the parent is what
    // counts here.
    box->SetAutoSize(true);
    EXPECT_EQ(box->Width(), 105);
    EXPECT_EQ(box->Height(), 75);
}

TEST(Align, DisabledAlignmentWaitsUntilEnabled) {
    HeadlessApp app;
    TForm* form = ShownForm(app, 300, 200);
    auto* top = new TSpot(form, form, "Top", Bounds(0, 50, 10, 30));
    form->DisableAlign();
    top->SetAlign(alTop);
    EXPECT_EQ(top->BoundsRect(), Bounds(0, 50, 10, 30));
    // The alignment asked for in between was kept, so enabling applies it at once, with no message
    // loop run.
    form->EnableAlign();
    EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 300, 30));
}

// A control that answers a new size by fitting itself to a grid of 40-pixel cells.
class TCellFitter : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    void WndProc(TMessage& Message) override {
        // The inherited handler goes first, so that Width() below already tells the new size. The
        // correction sets a multiple of 40, for which the condition is false, so the nested size
        // message does not start another round.
        TCustomControl::WndProc(Message);
        if (Message.Msg == WM_SIZE && Width() % 40 != 0) SetBounds(Left(), Top(), Width() / 40 * 40, Height());
    }
};

TEST(Align, ASizeSetWhileTheWindowReportsItsSizeStands) {
    HeadlessApp app;
    TForm* form = ShownForm(app, 300, 200);
    auto* fitter = new TCellFitter(form);
    fitter->SetParent(form);
    // The window has to exist before the bounds are set; otherwise no WM_SIZE would arrive in the
    // middle of SetBounds.
    fitter->HandleNeeded();
    // The width of 130 is cut to 130 / 40 * 40 = 120 while this call is still running. The outer
    // call must not put its 130 back afterwards, neither in the control nor in the window, so both
    // are checked.
    fitter->SetBounds(10, 10, 130, 30);
    EXPECT_EQ(fitter->BoundsRect(), Bounds(10, 10, 120, 30));
    TRect r;
    GetClientRect(fitter->Handle(), &r);
    EXPECT_EQ(r.Width(), 120);
}
