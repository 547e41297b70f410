#pragma once
// Which way the printer's sheet is turned.
enum TPrinterOrientation : int { poPortrait, poLandscape };
