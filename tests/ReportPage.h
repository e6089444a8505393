#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>

#include "platform/TextLookup.h"

// A report's page as a person sees it, for screen tests: a report composed, rendered by Qt's
// PDF reader on white paper, and how much of a region two such pictures differ in.
namespace ReportPage {

// A report as the save button composes it, in `texts`: the details picture of the worked
// examples' figures and a chart picture of two bars, on a phone's page.
QByteArray composed(const TextLookup& texts);

// Page `page` (from 0) at `pixelsPerPoint`; a null image when the bytes are no PDF or the
// page is not there.
QImage render(const QByteArray& pdf, int page = 0, qreal pixelsPerPoint = 2);

// The share (0 to 1) of the region's pixels whose colours lie further apart than
// `colourDistance`, a share of the largest distance between two RGB colours; 1 when the
// pictures differ in size.
double differingShare(const QImage& a, const QImage& b, const QRect& region,
                      double colourDistance = 0.08);

}  // namespace ReportPage
