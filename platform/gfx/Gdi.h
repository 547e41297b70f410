#pragma once
// Everything of the platform's graphics in one include, for code that draws a lot.
#include "platform/gfx/Blit.h"
#include "platform/gfx/Brushes.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Colors.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/FrameDraw.h"
#include "platform/gfx/Pens.h"
#include "platform/gfx/Regions.h"
#include "platform/gfx/TextOut.h"
