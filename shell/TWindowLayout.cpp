#include "TWindowLayout.h"

const QList<TControlSpec> &WindowControls()
{
    using K = TControlKind;
    static const QList<TControlSpec> controls{
        {QStringLiteral("Bevel1"), K::Bevel, 8, 13, 153, 4, QString()},
        {QStringLiteral("lblRemoteHost"), K::Label, 8, 31, 0, 0, QStringLiteral("RemoteHost")},
        {QStringLiteral("lblRemoteHostValue"), K::Label, 73, 31, 0, 0, QStringLiteral("lblRemoteHostValue")},
        {QStringLiteral("lblRemoteIP"), K::Label, 8, 50, 0, 0, QStringLiteral("RemoteIP")},
        {QStringLiteral("lblRemoteIPValue"), K::Label, 73, 50, 0, 0, QStringLiteral("lblRemoteIPValue")},
        {QStringLiteral("lblRemotePort"), K::Label, 8, 68, 0, 0, QStringLiteral("RemotePort")},
        {QStringLiteral("lblRemotePortValue"), K::Label, 75, 68, 0, 0, QStringLiteral("lblRemotePortValue")},
        {QStringLiteral("lblSocketIP"), K::Label, 8, 89, 0, 0, QStringLiteral("DNSServer 1")},
        {QStringLiteral("lblSocketIPValue"), K::Label, 75, 88, 0, 0, QString()},
        {QStringLiteral("lblSocketPort"), K::Label, 8, 105, 0, 0, QStringLiteral("DNSServer 2")},
        {QStringLiteral("lblSocketPortValue"), K::Label, 75, 105, 0, 0, QString()},
        {QStringLiteral("lbl1"), K::Label, 8, 120, 0, 0, QString()},
        {QStringLiteral("lblLocalHost"), K::Label, 8, 138, 0, 0, QStringLiteral("Empfangen")},
        {QStringLiteral("lblLocalHostValue"), K::Label, 75, 138, 0, 0, QStringLiteral("n/a")},
        {QStringLiteral("lblLocalIP"), K::Label, 8, 168, 0, 0, QStringLiteral("Gesendet")},
        {QStringLiteral("lblLocalIPValue"), K::Label, 75, 168, 0, 0, QStringLiteral("n/a")},
        {QStringLiteral("Laufzeit"), K::Label, 8, 226, 0, 0, QStringLiteral("Laufzeit")},
        {QStringLiteral("mmoCalls"), K::Memo, 169, 8, 352, 245, QStringLiteral("mmoCalls")},
        {QStringLiteral("mmoLog"), K::Memo, 8, 259, 522, 111, QStringLiteral("MMOMSG")},
        {QStringLiteral("anruferInfo"), K::Memo, 8, 376, 361, 113, QString()},
        {QStringLiteral("img1"), K::Picture, 375, 376, 137, 129, QString()},
        {QStringLiteral("friendlyName"), K::Label, 16, 496, 0, 0, QString()},
        {QStringLiteral("modellnumber"), K::Label, 17, 515, 0, 0, QString()},
        {QStringLiteral("UDN"), K::Label, 16, 536, 0, 0, QString()},
        {QStringLiteral("boxstarts"), K::Label, 224, 536, 0, 0, QStringLiteral("boxstarts")},
        {QStringLiteral("beenden"), K::CloseButton, 458, 536, 75, 25, QStringLiteral("&Schließen")},
        {QStringLiteral("btn1"), K::Button, 8, 555, 75, 25, QStringLiteral("&Über")},
        {QStringLiteral("lblConnIpExternValue"), K::Label, 104, 555, 0, 0, QStringLiteral("IP:")},
        {QStringLiteral("btn2"), K::Button, 328, 555, 75, 25, QStringLiteral("&Scripte")},
    };
    return controls;
}

QList<TControlText> DesignLabelTexts()
{
    QList<TControlText> labels;
    for (const TControlSpec &control : WindowControls()) {
        if (control.fKind == TControlKind::Label)
            labels.append({control.fName, control.fText});
    }
    return labels;
}

const QList<QString> &FocusOrder()
{
    static const QList<QString> order{
        QStringLiteral("mmoCalls"), QStringLiteral("mmoLog"), QStringLiteral("btn1"),
        QStringLiteral("beenden"), QStringLiteral("anruferInfo"), QStringLiteral("btn2"),
    };
    return order;
}
