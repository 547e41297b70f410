// The screen the program is told about under a real display: the display's own size.
#include <gtest/gtest.h>

#include "platform/backend/x11/X11Backend.h"
#include "platform/ui/Screen.h"
#include "platform/win/Backend.h"
#include "platform/win/SystemInfo.h"
#include "tests/platform/backend/x11/X11Fixture.h"

TEST(X11Screen, MetricsWorkAreaAndScreenAreTheDisplaysSize) {
    REQUIRE_TOOL("Xvfb");
    TPrivateServer& server = TPrivateServer::Small();
    REQUIRE_PRESENT(server.Why);
    {
        TX11Options options;
        options.DisplayName = server.Name;
        TX11Backend backend(options);
        SetDisplayBackend(&backend);
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
        // No window manager publishes a work area on the bare server: all of it is free.
        EXPECT_EQ(Screen->WorkAreaRect(), Rect(0, 0, 1024, 768));
        EXPECT_EQ(Screen->Width(), 1024);
        EXPECT_EQ(Screen->Height(), 768);
        SetDisplayBackend(nullptr);
    }
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
}
