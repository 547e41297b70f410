// Drag and drop between two windows of the program, driven as the hand drives it: what
// the target hears, what the source is told, and what the drag answers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/platform/ole/DragDropFixtures.h"
#include "tests/platform/win/TestWindows.h"
#include "tests/support/HeadlessApp.h"

using namespace dragtest;

namespace {

// Two windows side by side: the source starts a drag as soon as the pointer moves with
// the button held (it captured the mouse on the press); the target window takes drops
// through its parent's registration.
struct DragDrop : ::testing::Test {
    // Every test gets a fresh set of these. Source covers 100 to 300 across the screen and
    // TargetParent 400 to 600, so a drag between them crosses a strip with no target.
    HeadlessApp app;
    HWND Source = nullptr, TargetParent = nullptr, Target = nullptr;
    TInterfaceRef<TTestData> Data{new TTestData};
    TInterfaceRef<TTestSource> DropSource{new TTestSource};
    TInterfaceRef<TTestTarget> DropTarget{new TTestTarget};
    // Result and Effect start at values no test expects, so a drag that never ran cannot pass.
    HRESULT Result = E_FAIL;
    DWORD Effect = 12345;
    // Counts the moves Source sees with the left button held. Only the first starts a drag, so a
    // test that drags twice sets it back to 0 in between.
    int Drags = 0;

    void SetUp() override {
        Source = testwin::Make(WS_POPUP | WS_VISIBLE, Bounds(100, 100, 200, 150), nullptr, [this](HWND h, TMessage& m) {
            if (m.Msg == WM_LBUTTONDOWN) SetCapture(h);
            // The count goes up before DoDragDrop is entered, so a held move that reaches Source
            // while the drag is still running cannot start a second one inside it.
            if (m.Msg == WM_MOUSEMOVE && (m.WParam & MK_LBUTTON) && Drags++ == 0)
                Result = DoDragDrop(Data.get(), DropSource.get(), DROPEFFECT_COPY | DROPEFFECT_MOVE, &Effect);
            return false;
        });
        TargetParent = testwin::Make(WS_POPUP | WS_VISIBLE, Bounds(400, 100, 200, 150));
        Target = testwin::Make(WS_CHILD | WS_VISIBLE, Bounds(20, 20, 100, 80), TargetParent);
        // Only the parent is registered. A drop on the child Target must therefore be found by
        // going up from the window under the pointer.
        ASSERT_EQ(RegisterDragDrop(TargetParent, DropTarget.get()), S_OK);
    }
    void TearDown() override {
        // Revoked while the window still exists, since destroying it ends the registration too.
        // Target needs no call of its own: it goes with its parent.
        RevokeDragDrop(TargetParent);
        DestroyWindow(Source);
        DestroyWindow(TargetParent);
    }
};

TEST_F(DragDrop, ADragBetweenTwoWindowsEntersMovesOverAndDropsTheData) {
    app.DragBetween(Source, {20, 20}, Target, {50, 40}, TDragGesture{{VK_CONTROL}, false, 8});

    EXPECT_EQ(Drags, 1);
    EXPECT_EQ(Result, DRAGDROP_S_DROP);
    EXPECT_EQ(Effect, DWORD{DROPEFFECT_COPY}) << "Ctrl held: a copy";
    // An ASSERT, because the checks below take Calls.back(), which needs at least one call.
    ASSERT_EQ(DropTarget->Names(), (std::vector<String>{"enter", "over", "drop"}));
    for (const auto& c : DropTarget->Calls) {
        if (c.Name == "over") {
            EXPECT_EQ(c.Keys, DWORD{MK_LBUTTON | MK_CONTROL});
        }
    }
    // The target is told screen coordinates. Target's corner lies at 400 + 20, 100 + 20, so the
    // client point (50, 40) becomes (470, 160).
    TPoint at{50, 40};
    ClientToScreen(Target, &at);
    EXPECT_EQ(DropTarget->Calls.back().Point, at) << "where the button came up, on the screen";
    EXPECT_EQ(DropTarget->Calls.back().Keys, DWORD{MK_CONTROL}) << "the button is up at the drop";
    EXPECT_EQ(DropTarget->DroppedText, "1\t2");
    EXPECT_EQ(DropTarget->DroppedFiles, WideFileList()) << "the file list arrives byte for byte";
    EXPECT_EQ(DropSource->Feedback.front(), DWORD{DROPEFFECT_NONE}) << "the drag starts over the source, no target";
    EXPECT_EQ(DropSource->Feedback.back(), DWORD{DROPEFFECT_COPY});
    EXPECT_EQ(GetCapture(), nullptr) << "the drag ends the source's capture";
}

TEST_F(DragDrop, WithoutCtrlTheTargetMovesAndEscapeCancels) {
    // No key is held here. The source offers both copy and move, and the move is what comes out.
    app.DragBetween(Source, {20, 20}, Target, {50, 40});
    EXPECT_EQ(Result, DRAGDROP_S_DROP);
    EXPECT_EQ(Effect, DWORD{DROPEFFECT_MOVE});

    // Without this reset Source would start no second drag, and Result and Effect would still hold
    // the first one's answers. The target's records are cleared so that they show the second
    // gesture alone.
    Drags = 0;
    DropTarget->Calls.clear();
    DropTarget->DroppedText.clear();
    app.DragBetween(Source, {20, 20}, Target, {50, 40}, TDragGesture{{}, true, 8});
    EXPECT_EQ(Result, DRAGDROP_S_CANCEL);
    // Pins the number as well as the name: the high bit is clear, so a cancelled drag counts as a
    // success under SUCCEEDED, and callers must compare the code itself.
    EXPECT_EQ(Result, 0x00040101);
    EXPECT_EQ(Effect, DWORD{DROPEFFECT_NONE});
    // A cancelled drag ends in "leave" where a finished one ends in "drop", so the target can put
    // away whatever it showed.
    EXPECT_EQ(DropTarget->Names(), (std::vector<String>{"enter", "over", "leave"}));
    EXPECT_TRUE(DropTarget->DroppedText.empty());
}

TEST_F(DragDrop, OverNoTargetTheSourceHearsNoEffectAndNothingIsDropped) {
    // A window with no registration, placed below the source so that the way there does not touch
    // the target.
    HWND plain = testwin::Make(WS_POPUP | WS_VISIBLE, Bounds(100, 400, 200, 100));
    app.DragBetween(Source, {20, 20}, plain, {50, 50});
    // Letting the button go ends the drag with DRAGDROP_S_DROP even where nobody takes the data.
    // Only the effect tells the source that nothing happened.
    EXPECT_EQ(Result, DRAGDROP_S_DROP);
    EXPECT_EQ(Effect, DWORD{DROPEFFECT_NONE});
    ASSERT_FALSE(DropSource->Feedback.empty());
    EXPECT_EQ(DropSource->Feedback.back(), DWORD{DROPEFFECT_NONE});
    EXPECT_TRUE(DropTarget->Calls.empty());

    // Passing over the target on the way leaves it again.
    Drags = 0;
    // A straight way from (120, 120) to (900, 150) crosses the target's parent between x 400 and
    // 600 at a height of about 131 to 138, and ends beyond it. Calls was still empty before this
    // drag, so it needs no clearing.
    app.DragBetween(Source, {20, 20}, nullptr, {900, 150});
    EXPECT_EQ(DropTarget->Names(), (std::vector<String>{"enter", "leave"}));
    EXPECT_EQ(Effect, DWORD{DROPEFFECT_NONE});
    DestroyWindow(plain);
}

TEST_F(DragDrop, ARevokedWindowGetsNothing) {
    // The refused second registration must not keep a reference either, or the count of 1 expected
    // below would be 2.
    EXPECT_EQ(RegisterDragDrop(TargetParent, DropTarget.get()), DRAGDROP_E_ALREADYREGISTERED);
    ASSERT_EQ(RevokeDragDrop(TargetParent), S_OK);
    EXPECT_EQ(RevokeDragDrop(TargetParent), DRAGDROP_E_NOTREGISTERED);
    EXPECT_EQ(DropTarget->RefCount(), 1) << "the registration's reference went with it";

    app.DragBetween(Source, {20, 20}, Target, {50, 40});
    EXPECT_TRUE(DropTarget->Calls.empty());
    EXPECT_EQ(Effect, DWORD{DROPEFFECT_NONE});

    EXPECT_EQ(RegisterDragDrop(nullptr, DropTarget.get()), DRAGDROP_E_INVALIDHWND);
    // Target has no registration of its own, so it is the missing drop target that is refused
    // here.
    EXPECT_EQ(RegisterDragDrop(Target, nullptr), E_INVALIDARG);
    // A window destroyed while registered takes its registration with it.
    HWND gone = testwin::Make(WS_POPUP, Bounds(0, 0, 10, 10));
    ASSERT_EQ(RegisterDragDrop(gone, DropTarget.get()), S_OK);
    DestroyWindow(gone);
    EXPECT_EQ(RevokeDragDrop(gone), DRAGDROP_E_NOTREGISTERED);
    EXPECT_EQ(DropTarget->RefCount(), 1);
    ASSERT_EQ(RegisterDragDrop(TargetParent, DropTarget.get()), S_OK);  // for TearDown
}

TEST(StorageMedium, ReleasingFreesTheBlockOrReleasesTheObjectNamedForIt) {
    STGMEDIUM owned;
    owned.tymed = TYMED_HGLOBAL;
    owned.hGlobal = GlobalAlloc(GMEM_MOVEABLE, 16);
    // The handle is kept aside so the block can still be asked about after the medium is released.
    // GlobalFlags answers GMEM_INVALID_HANDLE for a block that has been freed.
    HGLOBAL block = owned.hGlobal;
    ReleaseStgMedium(&owned);
    EXPECT_EQ(GlobalFlags(block), GMEM_INVALID_HANDLE);

    TInterfaceRef<TTestSource> holder(new TTestSource);
    STGMEDIUM lent;
    lent.tymed = TYMED_HGLOBAL;
    lent.hGlobal = GlobalAlloc(GMEM_MOVEABLE, 16);
    // This reference belongs to the medium: the count goes to 2, and ReleaseStgMedium gives one
    // back, leaving holder's own.
    holder->_AddRef();
    lent.pUnkForRelease = static_cast<IDropSource*>(holder.get());
    block = lent.hGlobal;
    ReleaseStgMedium(&lent);
    EXPECT_NE(GlobalFlags(block), GMEM_INVALID_HANDLE) << "the object named for the release owns the block";
    EXPECT_EQ(holder->RefCount(), 1);
    // The release left the block alone, so the test frees it.
    GlobalFree(block);
}

}  // namespace
