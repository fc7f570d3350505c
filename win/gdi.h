// Device contexts and text metrics: what the main window needs for its layout
// units. Printing contexts, fonts and text output come with the printing
// services.
#pragma once

#include "win/windef.h"

struct TEXTMETRIC {
    int tmHeight;
    int tmAscent;
    int tmDescent;
    int tmInternalLeading;
    int tmExternalLeading;
    int tmAveCharWidth;
    int tmMaxCharWidth;
    int tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    int tmOverhang;
    int tmDigitizedAspectX;
    int tmDigitizedAspectY;
};

// A display context for the window (null: the screen). The caller releases
// it with ReleaseDC; a released or unknown context fails every call.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
// Metrics of the context's current font. FALSE for an unknown context.
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm);
