/*
 * Holds the main window's design as a fixed table of controls, each with a name, a kind, a place
 * and size in pixels, and a design text. Lookups by name check that a control exists with the kind
 * the caller expects and raise TUnknownControlError if not. Texts are translated when they are
 * read, in the "TWindowLayout" context. LabelRoom works out the rectangle a self-sizing label may
 * fill before it meets its neighbours; the scripts button is left out of that. The window caption
 * and the focus order are also given here.
 */
#include "TWindowLayout.h"

#include <QCoreApplication>

#include "TCommandLine.h"

namespace shell {

namespace {

// a design text marked for translation; the windows translate it where they show it (DesignText)
QString Marked(const char *aText)
{
    return QString::fromUtf8(aText);
}

} // namespace

const QList<TControlSpec> &WindowControls()
{
    using K = TControlKind;
    // Built once, on first use. A width and height of 0 mark a self-sizing label, which Bottom
    // takes as one text line high.
    static const QList<TControlSpec> controls {
        {ctl::Bevel1, K::Bevel, 8, 13, 153, 4, QString()},
        {ctl::lblRemoteHost, K::Label, 8, 31, 0, 0, Marked(QT_TRANSLATE_NOOP("TWindowLayout", "RemoteHost"))},
        {ctl::lblRemoteHostValue, K::Label, 73, 31, 0, 0, QStringLiteral("lblRemoteHostValue")},
        {ctl::lblRemoteIP, K::Label, 8, 50, 0, 0, Marked(QT_TRANSLATE_NOOP("TWindowLayout", "RemoteIP"))},
        {ctl::lblRemoteIPValue, K::Label, 73, 50, 0, 0, QStringLiteral("lblRemoteIPValue")},
        {ctl::lblRemotePort, K::Label, 8, 68, 0, 0, Marked(QT_TRANSLATE_NOOP("TWindowLayout", "RemotePort"))},
        {ctl::lblRemotePortValue, K::Label, 75, 68, 0, 0, QStringLiteral("lblRemotePortValue")},
        {ctl::lblSocketIP, K::Label, 8, 89, 0, 0, Marked(QT_TRANSLATE_NOOP("TWindowLayout", "DNSServer 1"))},
        {ctl::lblSocketIPValue, K::Label, 75, 88, 0, 0, QString()},
        {ctl::lblSocketPort, K::Label, 8, 105, 0, 0, Marked(QT_TRANSLATE_NOOP("TWindowLayout", "DNSServer 2"))},
        {ctl::lblSocketPortValue, K::Label, 75, 105, 0, 0, QString()},
        {ctl::lbl1, K::Label, 8, 120, 0, 0, QString()},
        {ctl::lblLocalHost, K::Label, 8, 138, 0, 0, Marked(QT_TRANSLATE_NOOP("TWindowLayout", "Empfangen"))},
        {ctl::lblLocalHostValue, K::Label, 75, 138, 0, 0, Marked(QT_TRANSLATE_NOOP("TWindowLayout", "n/a"))},
        {ctl::lblLocalIP, K::Label, 8, 168, 0, 0, Marked(QT_TRANSLATE_NOOP("TWindowLayout", "Gesendet"))},
        {ctl::lblLocalIPValue, K::Label, 75, 168, 0, 0, Marked(QT_TRANSLATE_NOOP("TWindowLayout", "n/a"))},
        {ctl::Laufzeit, K::Label, 8, 226, 0, 0, Marked(QT_TRANSLATE_NOOP("TWindowLayout", "Laufzeit"))},
        {ctl::mmoCalls, K::Memo, 169, 8, 352, 245, QStringLiteral("mmoCalls")},
        {ctl::mmoLog, K::Memo, 8, 259, 522, 111, QStringLiteral("MMOMSG")},
        {ctl::anruferInfo, K::Memo, 8, 376, 361, 113, QString()},
        {ctl::img1, K::Picture, 375, 376, 137, 129, QString()},
        {ctl::friendlyName, K::Label, 16, 496, 0, 0, QString()},
        {ctl::modellnumber, K::Label, 17, 515, 0, 0, QString()},
        {ctl::UDN, K::Label, 16, 536, 0, 0, QString()},
        {ctl::boxstarts, K::Label, 224, 536, 0, 0, QStringLiteral("boxstarts")},
        {ctl::beenden, K::CloseButton, 458, 536, 75, 25, Marked(QT_TRANSLATE_NOOP("TWindowLayout", "&Schließen"))},
        {ctl::btn1, K::Button, 8, 555, 75, 25, Marked(QT_TRANSLATE_NOOP("TWindowLayout", "&Über"))},
        {ctl::lblConnIpExternValue, K::Label, 104, 555, 0, 0, Marked(QT_TRANSLATE_NOOP("TWindowLayout", "IP:"))},
        {ctl::btn2, K::Button, 328, 555, 75, 25, Marked(QT_TRANSLATE_NOOP("TWindowLayout", "&Scripte"))},
        {ctl::btnEinstellungen, K::Button, 246, 555, 84, 25,
         Marked(QT_TRANSLATE_NOOP("TWindowLayout", "&Einstellungen…"))},
        {ctl::btnAnrufliste, K::Button, 458, 507, 75, 25, Marked(QT_TRANSLATE_NOOP("TWindowLayout", "&Anrufliste"))},
    };
    return controls;
}

namespace {

QString KindName(TControlKind aKind)
{
    // Button, CloseButton and any value without a case of its own reach the return after the
    // switch.
    switch (aKind) {
    case TControlKind::Bevel:
        return QStringLiteral("Rahmen");
    case TControlKind::Label:
        return QStringLiteral("Beschriftung");
    case TControlKind::Memo:
        return QStringLiteral("Textfeld");
    case TControlKind::Picture:
        return QStringLiteral("Bild");
    case TControlKind::Button:
    case TControlKind::CloseButton:
        break;
    }
    return QStringLiteral("Schaltfläche");
}

} // namespace

} // namespace shell

// For ("x", Label) the message reads "Das Hauptfenster hat kein Steuerelement der Art Beschriftung
// mit dem Namen 'x'", turned into the std::string that std::logic_error holds.
TUnknownControlError::TUnknownControlError(const QString &aName, TControlKind aKind)
    : std::logic_error((QStringLiteral("Das Hauptfenster hat kein Steuerelement der Art ") + shell::KindName(aKind)
                        + QStringLiteral(" mit dem Namen '") + aName + u'\'')
                           .toStdString())
{
}

namespace shell {

bool IsWindowControl(const QString &aName, TControlKind aKind)
{
    // The first entry with the name decides: if that name is there with another kind, the answer
    // is false, and no later entry is looked at.
    for (const TControlSpec &control : WindowControls()) {
        if (control.fName == aName)
            return control.fKind == aKind;
    }
    return false;
}

void RequireWindowControl(const QString &aName, TControlKind aKind)
{
    if (!IsWindowControl(aName, aKind))
        throw TUnknownControlError(aName, aKind);
}

QString DesignText(const TControlSpec &aControl)
{
    // The design text itself is the key for the lookup; a text with no translation, such as
    // "lblRemoteHostValue" or an empty one, comes back unchanged.
    return QCoreApplication::translate("TWindowLayout", aControl.fText.toUtf8().constData());
}

QList<TControlText> DesignLabelTexts()
{
    QList<TControlText> labels;
    for (const TControlSpec &control : WindowControls()) {
        // Only Label entries, in table order; the windows get their starting texts from this list.
        if (control.fKind == TControlKind::Label)
            labels.append({control.fName, DesignText(control)});
    }
    return labels;
}

const QList<QString> &FocusOrder()
{
    // Only these eight controls take part; labels and the picture are not in it.
    static const QList<QString> order {
        ctl::mmoCalls, ctl::mmoLog,      ctl::btn1, ctl::btnEinstellungen,
        ctl::beenden,  ctl::anruferInfo, ctl::btn2, ctl::btnAnrufliste,
    };
    return order;
}

namespace {

// free pixels between a label and the control beside it
constexpr int kRoomGap = 2;
// free pixels between the rightmost texts and the client area's edge
constexpr int kRoomMargin = 8;

// the hidden scripts button takes no room
bool TakesRoom(const TControlSpec &aControl)
{
    return aControl.fName != ctl::btn2;
}

const TControlSpec &Control(const QString &aName)
{
    for (const TControlSpec &control : WindowControls()) {
        if (control.fName == aName)
            return control;
    }
    // The kind reported is Label because LabelRoom is the only caller of this lookup.
    throw TUnknownControlError(aName, TControlKind::Label);
}

// the rows a control covers: a self-sizing label one line from its design place
int Bottom(const TControlSpec &aControl, int aLineHeight)
{
    // A label at top 31 with a line height of 16 covers rows up to 47; mmoCalls (top 8, height
    // 245) covers rows up to 253.
    return aControl.fTop + (aControl.fWidth > 0 ? aControl.fHeight : aLineHeight);
}

// the right end of the room of aLabel when its text covers the rows from aTop to aBottom
int RoomRight(const TControlSpec &aLabel, int aTop, int aBottom, int aLineHeight)
{
    // The right edge starts 8 pixels inside the client edge. It is then pulled to 2 pixels left of
    // each control that starts right of the label and shares rows with it. For lblRemoteHost (left
    // 8, top 31, line height 16), lblRemoteHostValue at 73 gives 71, while mmoCalls at 169 would
    // only give 167.
    int right = kClientSize.width() - kRoomMargin;
    for (const TControlSpec &control : WindowControls()) {
        if (control.fName == aLabel.fName || !TakesRoom(control) || control.fLeft <= aLabel.fLeft)
            continue;
        if (control.fTop < aBottom && Bottom(control, aLineHeight) > aTop)
            right = qMin(right, control.fLeft - kRoomGap);
    }
    return right;
}

} // namespace

QRect LabelRoom(const QString &aName, int aLineHeight)
{
    const TControlSpec &label = Control(aName);
    // Control raises only for an unknown name; this check also rejects a known name whose kind is
    // not Label.
    if (label.fKind != TControlKind::Label)
        throw TUnknownControlError(aName, TControlKind::Label);
    // first the width its first line has, then the lines below it up to the next control
    // across that width, then the width again over all those lines
    const int firstRight = RoomRight(label, label.fTop, label.fTop + aLineHeight, aLineHeight);
    // Example: for lblSocketIPValue (75, 88), mmoCalls caps the first line at 167.
    // lblSocketPortValue at top 105 spans 75 to 167 and so sets the bottom to 105. lblSocketPort,
    // whose own room ends at 73, does not.
    int bottom = kClientSize.height();
    for (const TControlSpec &control : WindowControls()) {
        if (control.fName == label.fName || !TakesRoom(control) || control.fTop <= label.fTop)
            continue;
        // A sized control spans fLeft to fLeft+fWidth; a self-sizing label is taken to span its
        // own first-line room.
        const int right = control.fWidth > 0
            ? control.fLeft + control.fWidth
            : RoomRight(control, control.fTop, control.fTop + aLineHeight, aLineHeight);
        if (control.fLeft < firstRight && right > label.fLeft)
            bottom = qMin(bottom, control.fTop);
    }
    const int right = RoomRight(label, label.fTop, bottom, aLineHeight);
    // A QRect built from two points includes both corners, so 1 is taken off each: in the example
    // above the room is from (75, 88) to (166, 104), 92 pixels wide.
    return QRect(QPoint(label.fLeft, label.fTop), QPoint(right - 1, bottom - 1));
}

} // namespace shell

QString shell::WindowCaption()
{
    // The translated pattern must keep %1, which VersionNumber() fills in.
    return QCoreApplication::translate("TWindowLayout", "Tonwacht %1 für Kabel und DSL").arg(VersionNumber());
}
