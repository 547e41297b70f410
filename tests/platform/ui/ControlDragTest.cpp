// Dragging between controls with the mouse: automatic and manual starts, the target under
// the mouse asked and its answer shown by the cursor, the drop, refusal and cancelling.
#include "platform/ui/Screen.h"
#include "platform/win/Cursors.h"
#include "platform/win/VirtualKeys.h"
#include "tests/platform/ui/ControlProbes.h"

using namespace probes;

namespace {

// Whatever is neither enter nor leave is written as a move.
const char* StateName(TDragState s) { return s == dsDragEnter ? "enter" : s == dsDragLeave ? "leave" : "move"; }

// A form with a windowed and a windowless control that can be dragged and two targets
// (a windowed box and a windowless spot) that write what reaches them into the log.
struct DragFixture {
    // The order of the members matters: the form needs the application and the controls need the
    // form. Destruction runs backwards, so the log is still there while the application goes.
    TLog log;
    HeadlessApp app;
    TForm* form = ShownForm(app);
    TBox* box = new TBox(form, form, "Box", Bounds(10, 10, 60, 40));
    TSpot* spot = new TSpot(form, form, "Spot", Bounds(10, 100, 60, 40));
    TBox* target = new TBox(form, form, "Target", Bounds(150, 10, 80, 60));
    TSpot* targetSpot = new TSpot(form, form, "TargetSpot", Bounds(150, 100, 80, 60));
    // The handlers read this through the captured fixture at each call, so a test can change the
    // answer after construction.
    bool accept = true;

    DragFixture() {
        // The casts give the list a single element type; a box and a spot pointer have none in
        // common by themselves.
        for (TControl* c : {static_cast<TControl*>(target), static_cast<TControl*>(targetSpot)}) {
            // The coordinates are those of the asked control, and an entry reads like
            // "Target.over(Box,enter,10:20)".
            c->OnDragOver = [this](TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept) {
                EXPECT_TRUE(Accept) << "a target with OnDragOver is asked with Accept set";
                log.push_back(Named(Sender) + ".over(" + Named(Source) + "," + StateName(State) + "," + Xy(X, Y) + ")");
                Accept = accept;
            };
            c->OnDragDrop = [this](TObject* Sender, TObject* Source, int X, int Y) {
                log.push_back(Named(Sender) + ".drop(" + Named(Source) + "," + Xy(X, Y) + ")");
            };
        }
        for (TControl* c : {static_cast<TControl*>(box), static_cast<TControl*>(spot)}) {
            c->OnStartDrag = [this](TObject* Sender, TDragObject*&) { log.push_back(Named(Sender) + ".start"); };
            c->OnEndDrag = [this](TObject* Sender, TObject* Target, int X, int Y) {
                log.push_back(Named(Sender) + ".end(" + Named(Target) + "," + Xy(X, Y) + ")");
            };
            // Presses and clicks are logged too, so that a comparison of the whole log also proves
            // their absence during an automatic drag.
            c->OnMouseDown = [this](TObject* Sender, TMouseButton, TShiftState, int, int) {
                log.push_back(Named(Sender) + ".down");
            };
            c->OnClick = [this](TObject* Sender) { log.push_back(Named(Sender) + ".click"); };
        }
        app.RunUntilIdle();
    }
    // Null is tested first because the last line calls a method on the object. A drag object is
    // written as "object", which tells a program's own source from a dragged control.
    static std::string Named(TObject* o) {
        if (o == nullptr) return "none";
        if (dynamic_cast<TDragObject*>(o) != nullptr) return "object";
        auto* c = dynamic_cast<TComponent*>(o);
        return c != nullptr ? std::string(c->Name()) : std::string(o->ClassName());
    }
    static std::string Xy(int X, int Y) { return std::to_string(X) + ":" + std::to_string(Y); }
    // A point of the form's client area on a control.
    TPoint At(TControl* c, int X, int Y) const { return {c->Left() + X, c->Top() + Y}; }
    // The three mouse helpers take points of the form's client area, so windowed and windowless
    // controls are reached in the same way through the form's window.
    void Down(TPoint P) { app.MouseDown(form->Handle(), P); }
    void Move(TPoint P) { app.MouseMove(form->Handle(), P); }
    void Up(TPoint P) { app.MouseUp(form->Handle(), P); }
    HCURSOR Cursor(TCursor C) { return Screen->Cursors(C); }
};

class AutomaticDrag : public ::testing::TestWithParam<bool> {};

}  // namespace

TEST_P(AutomaticDrag, DropsOnTheAcceptingControlUnderTheMouse) {
    DragFixture f;
    TControl* source = GetParam() ? static_cast<TControl*>(f.box) : f.spot;
    const std::string n = source->Name();
    source->SetDragMode(dmAutomatic);

    // In automatic mode the press alone starts the drag; no movement is needed for the checks that
    // follow.
    f.Down(f.At(source, 5, 5));
    EXPECT_TRUE(source->Dragging());
    EXPECT_EQ(DragControl(), source);
    EXPECT_TRUE(source->MouseCapture()) << "the dragged control holds the mouse";
    EXPECT_EQ(DragCursorShown(), crNoDrop) << "over itself, which takes no drops";

    f.Move(f.At(f.target, 10, 20));
    EXPECT_EQ(DragCursorShown(), crDrag);
    EXPECT_EQ(GetCursor(), f.Cursor(crDrag));
    f.Move(f.At(f.targetSpot, 4, 6));  // from the box to the windowless control below it
    EXPECT_EQ(GetCursor(), f.Cursor(crDrag));
    // A move within the same target adds one move entry and no new enter.
    f.Move(f.At(f.targetSpot, 7, 8));
    // The release is at the point of the last move and adds no further question to the target,
    // just the drop and the end of the drag.
    f.Up(f.At(f.targetSpot, 7, 8));

    // Entering a target is logged twice, as enter and as a move at the same point. The leave is
    // given in the coordinates of the control being left: the form point 154,106 less the box's
    // origin 150,10 is 4:96. A target that takes the drop gets no leave.
    EXPECT_EQ(f.log, (TLog{n + ".start", "Target.over(" + n + ",enter,10:20)", "Target.over(" + n + ",move,10:20)",
                           "Target.over(" + n + ",leave,4:96)", "TargetSpot.over(" + n + ",enter,4:6)",
                           "TargetSpot.over(" + n + ",move,4:6)", "TargetSpot.over(" + n + ",move,7:8)",
                           "TargetSpot.drop(" + n + ",7:8)", n + ".end(TargetSpot,7:8)"}))
        << "an automatic drag takes the press: no MouseDown, no click";
    EXPECT_FALSE(source->Dragging());
    EXPECT_EQ(DragControl(), nullptr);
    // The capture is checked twice, for the control and for the window, since a windowless control
    // has no window of its own to hold it.
    EXPECT_FALSE(source->MouseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(DragCursorShown(), crDefault);

    // A drag cursor of the control's own shows over a taker.
    source->SetDragCursor(crHandPoint);
    f.Down(f.At(source, 5, 5));
    f.Move(f.At(f.target, 3, 3));
    EXPECT_EQ(GetCursor(), f.Cursor(crHandPoint));
    f.Up(f.At(f.target, 3, 3));
}

INSTANTIATE_TEST_SUITE_P(Controls, AutomaticDrag, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Windowed" : "Windowless"; });

TEST(ControlDrag, ARefusedDropEndsWithNoTargetAndTheTargetIsLeft) {
    DragFixture f;
    f.box->SetDragMode(dmAutomatic);
    // The handlers are already installed, but they look at this flag anew for each question.
    f.accept = false;
    f.Down(f.At(f.box, 5, 5));
    f.Move(f.At(f.target, 10, 20));
    EXPECT_EQ(DragCursorShown(), crNoDrop);
    EXPECT_EQ(GetCursor(), f.Cursor(crNoDrop));
    // On a refusing target the release becomes a leave at the same point instead of a drop, and
    // the source is told of no target with the position 0:0.
    f.Up(f.At(f.target, 10, 20));
    EXPECT_EQ(f.log, (TLog{"Box.start", "Target.over(Box,enter,10:20)", "Target.over(Box,move,10:20)",
                           "Target.over(Box,leave,10:20)", "Box.end(none,0:0)"}));

    // A control without OnDragOver (the form itself) takes nothing.
    f.log.clear();
    f.Down(f.At(f.box, 5, 5));
    // This point lies between the controls: the sources end at x = 70 and the targets begin at
    // 150.
    f.Move({120, 180});
    EXPECT_EQ(DragCursorShown(), crNoDrop);
    f.Up({120, 180});
    EXPECT_EQ(f.log, (TLog{"Box.start", "Box.end(none,0:0)"}));
}

TEST(ControlDrag, AManualDragWaitsForTheMouseToMoveFarEnough) {
    DragFixture f;
    TLog moves;
    // This replaces the fixture's handler, so it has to log the press itself. BeginDrag gets false
    // to wait for movement, and 8 as the distance in pixels.
    f.box->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        f.log.push_back("Box.down");
        f.box->BeginDrag(false, 8);
    };
    f.box->OnMouseMove = [&](TObject*, TShiftState, int X, int Y) { moves.push_back(DragFixture::Xy(X, Y)); };

    // Released before the mouse went 8 pixels: a plain click, and a drag that never started.
    f.Down(f.At(f.box, 5, 5));
    // The mouse goes 5 pixels across and 4 down, short of 8 either way, so the cursor stays as it
    // was and the control still sees the move.
    f.Move(f.At(f.box, 10, 9));
    EXPECT_EQ(DragCursorShown(), crDefault);
    f.Up(f.At(f.box, 10, 9));
    // The start and end events come even though the threshold was not reached, and the click
    // follows them.
    EXPECT_EQ(f.log, (TLog{"Box.down", "Box.start", "Box.end(none,0:0)", "Box.click"}));
    // The entry 5:5 comes with the press, as the second half shows again.
    EXPECT_EQ(moves, (TLog{"5:5", "10:9"}));

    f.log.clear();
    moves.clear();
    f.Down(f.At(f.box, 5, 5));
    // From 5 to 13 is exactly 8 pixels, which is enough. The mouse is still over the box, which
    // takes no drops, hence the cursor.
    f.Move(f.At(f.box, 13, 5));
    EXPECT_EQ(DragCursorShown(), crNoDrop);
    f.Move(f.At(f.target, 1, 2));
    f.Up(f.At(f.target, 1, 2));
    EXPECT_EQ(f.log, (TLog{"Box.down", "Box.start", "Target.over(Box,enter,1:2)", "Target.over(Box,move,1:2)",
                           "Target.drop(Box,1:2)", "Box.end(Target,1:2)"}));
    EXPECT_EQ(moves, (TLog{"5:5"})) << "once dragging, the moves are the drag's";
}

TEST(ControlDrag, EscapeOrAnotherButtonCancelsTheDrag) {
    DragFixture f;
    f.box->SetDragMode(dmAutomatic);
    // Keys go to the focused window, so the box needs the focus for Escape to arrive during the
    // drag.
    f.app.Focus(f.box);
    f.Down(f.At(f.box, 5, 5));
    f.Move(f.At(f.target, 10, 20));
    f.app.KeyPress(VK_ESCAPE);
    f.app.RunUntilIdle();
    EXPECT_FALSE(f.box->Dragging());
    EXPECT_EQ(GetCapture(), nullptr);
    // The button is still down after the cancel. Letting it go adds neither a drop nor a click to
    // the log, and readies the mouse for the next drag.
    f.Up(f.At(f.target, 10, 20));
    EXPECT_EQ(f.log, (TLog{"Box.start", "Target.over(Box,enter,10:20)", "Target.over(Box,move,10:20)",
                           "Target.over(Box,leave,10:20)", "Box.end(none,0:0)"}));

    f.log.clear();
    f.Down(f.At(f.box, 5, 5));
    f.Move(f.At(f.target, 10, 20));
    // The left button is still held here; pressing the right one is what ends the drag.
    f.app.MouseDown(f.form->Handle(), f.At(f.target, 10, 20), TDriverButton::Right);
    EXPECT_FALSE(f.box->Dragging());
    EXPECT_EQ(f.log.back(), "Box.end(none,0:0)");
    // Both buttons are released so that no press is left over at the end of the test.
    f.app.MouseUp(f.form->Handle(), f.At(f.target, 10, 20), TDriverButton::Right);
    f.Up(f.At(f.target, 10, 20));
}

TEST(ControlDrag, AnotherWindowTakingTheMouseEndsTheDrag) {
    for (bool windowed : {true, false}) {
        DragFixture f;
        TControl* source = windowed ? static_cast<TControl*>(f.box) : f.spot;
        source->SetDragMode(dmAutomatic);
        f.Down(f.At(source, 5, 5));
        f.Move(f.At(f.target, 10, 20));
        // Windows tells the old holder that the capture is gone, and the drag ends within this
        // call: the checks follow without running any messages.
        SetCapture(f.target->Handle());
        EXPECT_FALSE(source->Dragging());
        EXPECT_EQ(f.log.back(), source->Name() + ".end(none,0:0)");
        EXPECT_EQ(DragCursorShown(), crDefault);
        // Gives the mouse back before the release and the next round of the loop.
        ReleaseCapture();
        f.Up(f.At(f.target, 10, 20));
    }
}

TEST(ControlDrag, TheObjectOnStartDragGivesIsTheSourceAndStaysTheProgramsOwn) {
    DragFixture f;
    class TCargo : public TDragObject {
    public:
        // These cursors differ from the crDrag and crNoDrop of an ordinary drag, so seeing them
        // proves that this object was asked.
        TCursor GetDragCursor(bool Accepted, int, int) override { return Accepted ? crMultiDrag : crNo; }
        // Keeps the target and the outcome in one string, such as "Target+" for an accepted drop.
        void Finished(TObject* Target, int, int, bool Accepted) override {
            finished = DragFixture::Named(Target) + (Accepted ? "+" : "-");
        }
        std::string finished;
    } cargo;
    // The object is a local variable, so the drag may use it but not delete it; its result is read
    // after the drop. Replacing the fixture's handler also removes "Box.start" from the log.
    f.box->OnStartDrag = [&](TObject*, TDragObject*& Object) { Object = &cargo; };
    f.box->SetDragMode(dmAutomatic);
    f.Down(f.At(f.box, 5, 5));
    EXPECT_EQ(DragCursorShown(), crNo);
    f.Move(f.At(f.target, 10, 20));
    EXPECT_EQ(DragCursorShown(), crMultiDrag);
    EXPECT_EQ(cargo.DragTarget(), f.target);
    f.Up(f.At(f.target, 10, 20));
    // The targets see the drag object as the source, while the end event still comes from the box
    // that was dragged.
    EXPECT_EQ(f.log, (TLog{"Target.over(object,enter,10:20)", "Target.over(object,move,10:20)",
                           "Target.drop(object,10:20)", "Box.end(Target,10:20)"}));
    EXPECT_EQ(cargo.finished, "Target+");
}

TEST(ControlDrag, ATargetFreedUnderTheMouseIsForgotten) {
    DragFixture f;
    f.box->SetDragMode(dmAutomatic);
    f.Down(f.At(f.box, 5, 5));
    f.Move(f.At(f.target, 10, 20));
    delete f.target;
    // This is the point 10,20 of the former target, 150 + 10 and 10 + 20, written out because the
    // control can no longer be asked. The form below has no OnDragOver, so the drag ends with no
    // target.
    f.Up({160, 30});
    EXPECT_EQ(f.log.back(), "Box.end(none,0:0)");
    EXPECT_FALSE(f.box->Dragging());
}
