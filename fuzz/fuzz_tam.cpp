// The readers of the router's answering machine lists: the list of machines and a machine's
// message list, with the order and texts the command line makes of them.

#include <cstdlib>

#include "TAnsweringMachine.h"
#include "TCallList.h"
#include "TError.h"
#include "TFuzzWorld.h"

int FuzzTam(const uint8_t *aData, size_t aSize)
{
    const QByteArray bytes = FuzzBytes(aData, aSize);
    const QString source = QStringLiteral("der Eingabe");
    try {
        // a small bound, so that cutting is reached as well
        const router::TTamMessageList list = router::ReadTamMessageList(bytes, source, 1, QStringLiteral("abc"), 50);
        if (list.Messages.size() > 50 || list.Notes.size() > router::kMaxCallListNotes + 1)
            std::abort();
        for (const router::TTamMessage &message : router::NewestTamMessagesFirst(list.Messages)) {
            if (message.Tam != 1 || message.Index < 0)
                std::abort();
            static_cast<void>(router::TamDurationText(message.DurationSeconds));
        }
    } catch (const TError &) {
        // not well-formed or no message list: raised on purpose
    }
    try {
        const router::TTamList tams = router::ReadTamList(bytes, source);
        if (tams.Tams.size() > router::kMaxTams)
            std::abort();
    } catch (const TError &) {
        // not well-formed or no list of machines: raised on purpose
    }
    static_cast<void>(router::IsWav(bytes));
    return 0;
}
