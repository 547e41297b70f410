// The display's server ends under the program (killed, as when the session's display
// goes): the backend learns it from the request that meets the break, where Xlib alone
// would end the program on the spot, asks nothing more of the server, and tells the
// program, which ends through its main form's close from whatever loop it waits in. Its
// windows live on in memory until it has ended, and the backend goes in order.
#include <memory>

#include "platform/ui/Forms.h"
#include "platform/win/Backend.h"
#include "platform/win/WindowDC.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/Later.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/RequireTool.h"

#include "platform/backend/x11/X11Backend.h"

namespace {

// The loop's turns a wait for the program to meet the break may take: far more than the
// few the loop needs once its next look at the server has come.
constexpr int TurnsBound = 100000;

// Ends a modal form's loop from that loop, after many turns, when the program did not
// end it meanwhile: a form left up by a fault fails the test instead of hanging it.
void BoundModal(TForm* Form, const char* What) {
    auto turns = std::make_shared<int>(TurnsBound);
    WhenReady(
        Form, [turns] { return --*turns <= 0; },
        [Form, What] {
            if (!Form->Visible()) return;
            ADD_FAILURE() << What;
            Form->SetModalResult(mrAbort);
        },
        TurnsBound + 1);
}

}  // namespace

TEST(X11LostDisplay, TheProgramEndsThroughItsHiddenMainFormsCloseFromAModalLoop) {
    TOwnServer server;
    REQUIRE_PRESENT(server.Why);
    std::unique_ptr<TX11Backend> backend;  // goes after the windows, which go through it
    HeadlessApp app;
    InstallPaintBridge();
    TX11Options options;
    options.DisplayName = server.Name;
    backend = std::make_unique<TX11Backend>(options);
    SetDisplayBackend(backend.get());

    // The main form stays hidden (the program's first window is another one); it refuses
    // to be closed when asked.
    TForm* main = app.CreateForm<TForm>();
    int mainCloses = 0, mainQueries = 0;
    TModalResult boxAnswer = mrNone;
    TForm* box = app.CreateForm<TForm>();  // a box the close shows: a failed save's, say
    box->SetBounds(300, 300, 200, 100);
    main->OnCloseQuery = [&](TObject*, bool& CanClose) {
        ++mainQueries;
        CanClose = false;
    };
    main->OnClose = [&](TObject*, TCloseAction&) {
        ++mainCloses;
        BoundModal(box, "the box of the close waits for an answer no one can give");
        boxAnswer = box->ShowModal();
    };
    TForm* dialog = app.CreateForm<TForm>();
    dialog->SetBounds(100, 100, 320, 200);
    dialog->SetCaption("Установка параметров соединения");
    bool shownOnServer = false;
    Later(main, 20, [&] {
        shownOnServer = backend->NativeWindow(dialog->Handle()) != 0;
        server.End();
    });
    BoundModal(dialog, "the program did not learn that its display is gone");

    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_TRUE(shownOnServer);
    EXPECT_TRUE(backend->ConnectionLost());
    EXPECT_EQ(mainCloses, 1) << "the close runs (the program keeps its settings there)";
    EXPECT_EQ(mainQueries, 0) << "no one is left to ask";
    EXPECT_EQ(boxAnswer, mrCancel);
    EXPECT_TRUE(app.App().Terminated());

    // What the program still does to its windows on its way out reaches no server.
    main->Show();
    main->SetBounds(50, 60, 400, 300);
    main->SetCaption("Конфигуратор");
    main->Invalidate();
    dialog->Show();
    app.RunUntilIdle();
    EXPECT_FALSE(backend->PutClipboardText("текст"));
    String text;
    EXPECT_FALSE(backend->GetClipboardText(&text));
    backend->MovePointer({10, 10});
    backend->Beep();
    main->Hide();
    app.RunUntilIdle();
}
