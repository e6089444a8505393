#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

// What an X display shows, read back from its root window as a person sees it: the windows of
// every process drawn there, an embedded one included. Needs a QGuiApplication on that
// display (xcb). Main thread.
namespace ScreenPixels {

// The display's picture of `area`, in the display's coordinates.
QImage grab(const QRect& area);
// The bounds of the pixels of `colour` in `picture` (each channel within 8 of it); an empty
// rectangle when there are fewer than `least` of them.
QRect regionOf(const QImage& picture, const QColor& colour, int least = 50);

}  // namespace ScreenPixels
