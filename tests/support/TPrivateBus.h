#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

/// The configuration of a private session bus for a test: it listens in aDir and starts
/// services only from aDir/services, so nothing of the user's own session is reached.
inline QByteArray PrivateSessionBusConfig(const QString &aDir)
{
    return QByteArray("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                      " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                      "<busconfig>\n"
                      "  <type>session</type>\n"
                      "  <listen>unix:dir=@DIR@</listen>\n"
                      "  <servicedir>@DIR@/services</servicedir>\n"
                      "  <auth>EXTERNAL</auth>\n"
                      "  <policy context=\"default\">\n"
                      "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                      "    <allow eavesdrop=\"true\"/>\n"
                      "    <allow own=\"*\"/>\n"
                      "  </policy>\n"
                      "</busconfig>\n")
        .replace("@DIR@", QFile::encodeName(aDir));
}
