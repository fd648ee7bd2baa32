#pragma once

#include "CRect.h"

#include <vector>

// The premultiplied pixels of one drop-shadow edge (4 pixels thick), row by
// row from the top, each 0xAARRGGBB: the alpha ramp fades away from the
// popup and towards the corners. bLight halves the weights.
std::vector<unsigned> XTPShadowRampPixels(bool bHorizontal, int nWidth, int nHeight, bool bLight, unsigned clrShadow);

// The rectangle of an edge of the popup's rectangle: below (bHorizontal)
// or to its right, nThickness thick.
CRect XTPShadowEdgeRect(const CRect& rcPopup, bool bHorizontal, int nThickness);
