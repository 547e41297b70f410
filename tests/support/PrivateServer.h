#pragma once
// A private virtual X server (Xvfb) of the test program, never the user's own display
// nor the one every test of a run shares: what a test shows, types and watches there
// meets no other program's windows, focus or input, however busy the shared display is.
// Started on first use, it ends with the test program, however that ends. Why is empty
// when it runs, else says why not (with what the server wrote of it); a test ends on it
// with REQUIRE_PRESENT, failing where every tool is required.
//
//   TPrivateServer& server = TPrivateServer::Get();
//   REQUIRE_PRESENT(server.Why);
//   Display* d = XOpenDisplay(server.Name.c_str());
#include <string>

struct TPrivateServer {
    std::string Name;  // ":N"
    std::string Why;
    // The server with a 1280 x 1024 screen.
    static TPrivateServer& Get();
    // A second server, with a 1024 x 768 screen, for what depends on the screen's size.
    static TPrivateServer& Small();
};

// A server of one test's own (1280 x 1024), for what a program does when its display's
// server ends under it: End kills it. It ends with the object at the latest. A connection
// the test opened to it itself is closed before End: Xlib ends a program whose connection
// breaks.
class TOwnServer {
public:
    TOwnServer();
    ~TOwnServer();
    TOwnServer(const TOwnServer&) = delete;
    TOwnServer& operator=(const TOwnServer&) = delete;
    // Kills the server (SIGKILL) and returns once it has ended.
    void End();
    std::string Name;  // ":N"
    std::string Why;

private:
    int FPid = -1;
};
