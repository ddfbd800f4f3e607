#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

// What the window's source files share.
namespace qtwindow {

/// Where aFrame's top left goes so that it stands whole inside aArea, as far as it fits.
QPoint KeptInside(const QRect &aFrame, const QRect &aArea);
/// Outside text as it is shown: characters that would not be seen are marked
/// (platform::VisibleText), CR LF line ends become the widgets' LF.
QString ScreenText(const QString &aText);

} // namespace qtwindow
