#pragma once

#include "core/CommonUtls/CommUtls.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QLatin1String>
#include <QString>

// How pages look and measure: the design scale (a 568-point-high screen), colours by
// their hex text, the usual heights, the image host's picture addresses.
struct Design {
    // Points of the 568-point design height on this screen.
    static qreal s(qreal designPoints) { return ui::Screen::scaledY(designPoints); }
    // One point of the design height on this screen.
    static qreal unit() { return ui::Screen::height() / 568.0; }
    // "#f1f0f6", "f1f0f6" or "0xf1f0f6"; anything else is white.
    static QColor hex(const char *text) { return CommUtls::colorWithHexString(QLatin1String(text)); }
    static QColor hex(const QString &text) { return CommUtls::colorWithHexString(text); }

    // A page's own bottom bar (settle, buy), as high as the tab bar.
    static constexpr qreal kBottomBarHeight = 49;
    // A page of rows: the top of the first, under the bar.
    static constexpr qreal kFirstRowTop = 79;

    // The address of a picture the service names: a path joins the image host with one
    // "/" between, a whole http(s) address stays as it is, and an empty or blank path
    // gives the empty text (no picture, nothing to ask the host for). Every page joins
    // picture paths here.
    static QString imageUrl(const QString &path);
};
