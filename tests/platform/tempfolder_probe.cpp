// A process that uses the private temporary folder the way the programs do: it writes a
// file there, prints the folder on one line and ends normally when standard input ends.

#include <cstdio>
#include <iostream>
#include <string>

#include <QFile>

#include "TError.h"
#include "TTempFolder.h"

int main()
{
    try {
        const QString folder = platform::PrivateTempFolder();
        platform::WriteFileAtomic(folder + QStringLiteral("temp.xml"), "<x/>");
        std::cout << QFile::encodeName(folder).constData() << std::endl;
    } catch (const TError &error) {
        std::cerr << error.Message().toStdString() << std::endl;
        return 1;
    }
    std::string line;
    while (std::getline(std::cin, line)) {}
    return 0;
}
