#pragma once
// The standard series types in the series-type registry, for galleries and editors.

// Registers the line, area, point, fast line, horizontal line and horizontal area series
// on the gallery page "Standard"; registering again adds nothing.
void RegisterDiaStandardSeries();
