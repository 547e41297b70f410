#include "charts/canvas/DiaPicture.h"

TGraphic* TDiaPicture::Filtered() { return Graphic(); }
