#pragma once

#include <ostream>

/// The base of a row of a value-parameterised test table: the row's name, which GoogleTest
/// prints for the row in a failure and in --gtest_list_tests. A row derives from it with its
/// own type as the argument, and its name comes first in the table:
///
///     struct TChunkCase : TNamedRow<TChunkCase> { QByteArray Coded; QByteArray Decoded; };
///     TChunkCase {"OneChunk", "3\r\nabc\r\n0\r\n\r\n", "abc"}
///
/// The rows live in anonymous namespaces, where no printer of this header can be found by
/// name: GoogleTest calls PrintTo unqualified, and argument-dependent lookup searches only
/// the row's own namespace and classes, its base classes among them. So the printer is a
/// friend defined in the base. It takes the row's own type, not the base: GoogleTest's
/// catch-all PrintTo template matches a row exactly, and a printer that needs the
/// conversion to the base loses to it (the row would print as its bytes).
template<typename TRow>
struct TNamedRow
{
    /// Not explicit: the name is written as the row's first value without braces of its own,
    /// so that a row stays one flat list and no compiler asks for braces around the base.
    TNamedRow(const char *aName)
        : fName(aName)
    {
    }

    const char *fName;

    friend void PrintTo(const TRow &aRow, std::ostream *aStream) { *aStream << aRow.fName; }
};
