/*
 * Tracks connection ids of barred calls so that their later lines, up to DISCONNECT, are dropped
 * too.
 */
#include "TBarredCalls.h"

#include <vector>

#include <QByteArray>

#include "TTr64Sim.h"

bool TBarredCalls::Dropped(const std::string &aLine, const TTr64Sim &aTr64)
{
    std::vector<std::string> fields;
    size_t start = 0;
    // Only text followed by a semicolon becomes a field: "d;RING;0;123;" gives four fields, while
    // a last field with no ';' after it is not kept.
    for (size_t end; (end = aLine.find(';', start)) != std::string::npos; start = end + 1)
        fields.push_back(aLine.substr(start, end - start));
    if (fields.size() < 3)
        return false;
    const std::string &type = fields[1];
    const std::string &id = fields[2];
    if (type == "RING" && fields.size() > 3 && aTr64.IsBarred(QByteArray::fromStdString(fields[3]))) {
        fDropped.insert(id);
        return true;
    }
    if (fDropped.count(id) == 0)
        return false;
    if (type == "DISCONNECT")
        fDropped.erase(id);
    return true;
}
