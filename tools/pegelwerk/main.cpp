// Pegelwerk: asks the router for its traffic counters (GetAddonInfos of
// WANCommonInterfaceConfig) and writes the answer to "fritz_test.txt" in the current
// working directory, where tonwacht reads it.
//
//   Pegelwerk [anything]
//
// The router host and SOAP port come from IP and soapport in section MAIN of
// fritz_config.cfg in the program folder. Exit status 0 when the file was written, 1
// otherwise, with the reason on standard error.

#include <cstdio>

#include <QCoreApplication>

#include "TPegelwerk.h"

int main(int argc, char **argv)
{
    // the program folder is found through the application object
    QCoreApplication application(argc, argv);
    // the command line is the traffic script's, written for PowerShell: nothing in it is ours
    TPegelwerk pegelwerk;
    pegelwerk.ReadSettings(TPegelwerk::SettingsFile());
    if (pegelwerk.Run())
        return 0;
    std::fprintf(stderr, "Pegelwerk: %s\n", pegelwerk.Reason().toLocal8Bit().constData());
    return 1;
}
