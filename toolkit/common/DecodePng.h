#pragma once

#include "FrameworkTypes.h"

class CFile;

// Decodes a PNG image from the file's current position with libpng into
// rows of 8-bit channels, red first: 3 channels (RGB) or 4 (RGBA). Palette,
// low-depth and transparent-colour images are expanded, grey becomes RGB and
// 16-bit channels are cut to 8 bits. A background colour stored in the image
// is composited in and handed out in background (when given); a stored gamma
// is corrected for a screen gamma of 2.2.
//
// Any buffer the caller passes in *ppPixels is freed. On success *ppPixels
// holds width x height x channels bytes from malloc (the caller frees them).
// Data that is not a PNG, damaged or cut short, or that announces more
// pixels than its size can hold, gives FALSE and a null *ppPixels.
BOOL DecodePng(CFile* pFile, BYTE** ppPixels, int* pWidth, int* pHeight, int* pChannels, BYTE background[3]);
