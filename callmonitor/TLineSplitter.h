#pragma once

#include <QByteArray>
#include <QList>

/// Splits one received block into lines: the text ends at the first zero byte; CR LF, CR
/// and LF each end a line; a break at the very end adds no empty line, two breaks in a
/// row give one. An empty block gives no line.
QList<QByteArray> SplitLines(const QByteArray &aBlock);
