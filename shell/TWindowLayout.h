#pragma once

#include <stdexcept>

#include <QLatin1String>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

namespace shell {

/// The main window's fixed client area.
inline constexpr QSize kClientSize(541, 581);

/// Caption of the main window: "Tonwacht <version> für Kabel und DSL", the version of the build.
QString WindowCaption();

/// Application title: the caption of information and error boxes.
inline const char *const kApplicationTitle = "Tonwacht";

} // namespace shell

/// Names of the main window, its controls, its tray icon and its scripts menu, as the
/// logic, the windows and the tests spell them.
namespace ctl {
inline constexpr QLatin1String Form1("Form1");
inline constexpr QLatin1String Bevel1("Bevel1");
inline constexpr QLatin1String lblRemoteHost("lblRemoteHost");
inline constexpr QLatin1String lblRemoteHostValue("lblRemoteHostValue");
inline constexpr QLatin1String lblRemoteIP("lblRemoteIP");
inline constexpr QLatin1String lblRemoteIPValue("lblRemoteIPValue");
inline constexpr QLatin1String lblRemotePort("lblRemotePort");
inline constexpr QLatin1String lblRemotePortValue("lblRemotePortValue");
inline constexpr QLatin1String lblSocketIP("lblSocketIP");
inline constexpr QLatin1String lblSocketIPValue("lblSocketIPValue");
inline constexpr QLatin1String lblSocketPort("lblSocketPort");
inline constexpr QLatin1String lblSocketPortValue("lblSocketPortValue");
inline constexpr QLatin1String lbl1("lbl1");
inline constexpr QLatin1String lblLocalHost("lblLocalHost");
inline constexpr QLatin1String lblLocalHostValue("lblLocalHostValue");
inline constexpr QLatin1String lblLocalIP("lblLocalIP");
inline constexpr QLatin1String lblLocalIPValue("lblLocalIPValue");
inline constexpr QLatin1String Laufzeit("Laufzeit");
inline constexpr QLatin1String mmoCalls("mmoCalls");
inline constexpr QLatin1String mmoLog("mmoLog");
inline constexpr QLatin1String anruferInfo("anruferInfo");
inline constexpr QLatin1String img1("img1");
inline constexpr QLatin1String friendlyName("friendlyName");
inline constexpr QLatin1String modellnumber("modellnumber");
inline constexpr QLatin1String UDN("UDN");
inline constexpr QLatin1String boxstarts("boxstarts");
inline constexpr QLatin1String beenden("beenden");
inline constexpr QLatin1String btn1("btn1");
inline constexpr QLatin1String lblConnIpExternValue("lblConnIpExternValue");
inline constexpr QLatin1String btn2("btn2");
inline constexpr QLatin1String CoolTrayIcon1("CoolTrayIcon1");
inline constexpr QLatin1String PopupMenu1("PopupMenu1");
inline constexpr QLatin1String Anruflistenabrufen1("Anruflistenabrufen1");
inline constexpr QLatin1String Konfigurationspeichern1("Konfigurationspeichern1");
inline constexpr QLatin1String Logdatei1("Logdatei1");
// added to the design: the settings button and the tray icon's menu
inline constexpr QLatin1String btnEinstellungen("btnEinstellungen");
inline constexpr QLatin1String TrayMenu("TrayMenu");
inline constexpr QLatin1String mnuAnzeigen("mnuAnzeigen");
inline constexpr QLatin1String mnuEinstellungen("mnuEinstellungen");
inline constexpr QLatin1String mnuInfo("mnuInfo");
inline constexpr QLatin1String mnuBeenden("mnuBeenden");
// added to the design: the router's call list and phone books
inline constexpr QLatin1String btnAnrufliste("btnAnrufliste");
inline constexpr QLatin1String mnuAnrufliste("mnuAnrufliste");
inline constexpr QLatin1String mnuTelefonbuecher("mnuTelefonbuecher");
} // namespace ctl

/// Kinds of control in the main window.
enum class TControlKind
{
    Bevel,
    Label,
    Memo,
    Picture,
    Button,
    CloseButton
};

/// One control of the main window: name, kind, position and size in client pixels (an
/// empty size means the control sizes itself to its text) and design text (in the source
/// language; DesignText gives it as the window shows it).
struct TControlSpec
{
    QString fName;
    TControlKind fKind;
    int fLeft;
    int fTop;
    int fWidth;
    int fHeight;
    QString fText;
};

/// A control name with a text.
struct TControlText
{
    QString fName;
    QString fText;
};

/// A window operation named a control the window does not have, or one of another kind:
/// a mistake in the program, never a consequence of outside data.
class TUnknownControlError : public std::logic_error
{
public:
    /// The error for the name aName where a control of aKind was asked for.
    TUnknownControlError(const QString &aName, TControlKind aKind);
};

namespace shell {

/// Every control of the main window, in creation order.
const QList<TControlSpec> &WindowControls();

/// True when the window has a control aName of kind aKind.
bool IsWindowControl(const QString &aName, TControlKind aKind);

/// Raises TUnknownControlError unless the window has a control aName of kind aKind.
void RequireWindowControl(const QString &aName, TControlKind aKind);

/// aControl's design text as the window shows it: translated where it is marked for that,
/// the control's name and other placeholders as they are.
QString DesignText(const TControlSpec &aControl);

/// The labels with their design texts, as DesignText gives them.
QList<TControlText> DesignLabelTexts();

/// Names of the controls in keyboard focus order.
const QList<QString> &FocusOrder();

/// The room in which the self-sizing label aName may show its text without touching another
/// shown control, in client pixels: from its design place right up to the nearest control
/// beside it and down to the nearest one below it (the edge of the client area where there is
/// none), for text lines aLineHeight pixels high. Raises TUnknownControlError when aName is
/// no label of the window.
QRect LabelRoom(const QString &aName, int aLineHeight);

} // namespace shell
