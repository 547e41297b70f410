#pragma once
// Device contexts on windows outside painting: the client area (GetDC) or the whole
// window (GetWindowDC, non-client area included). ReleaseDC shows what was drawn. Of no
// window (or of the desktop) they give the screen's context, for measuring: it has
// the screen's size and resolution, and nothing drawn on it shows.
#include "platform/win/Painting.h"

HDC GetDC(HWND hWnd);
HDC GetWindowDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC DC);
// Makes sure painting and window regions go through the graphics core.
void InstallPaintBridge();
