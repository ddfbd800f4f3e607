#pragma once

#include <QString>

#include "TFritzBoxRecords.h"

namespace router {

/// The ring block settings shown by the router's page aPage ("system/ring_block.lua"),
/// read from its input tags without regard to case: the checkbox "uiactive" (checked or
/// not) and the text inputs uistarthour, uistartminute, uiendhour and uiendminute. What the
/// page does not show stays Active false or empty; a last tag without its ">" is not read.
TNightServiceExtension ReadRingBlockPage(const QString &aPage);

/// The form body that sends aValue to the ring block page: "apply=" alone when it is not
/// active, otherwise the four times and "apply=". Raises TRangeError naming the field when
/// an hour is not 0-23 or a minute not 0-59 (one or two digits).
QString RingBlockForm(const TNightServiceExtension &aValue);

/// Whether aText is one or two digits with a value of at most aMax.
bool IsClockField(const QString &aText, int aMax);

} // namespace router
