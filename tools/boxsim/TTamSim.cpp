/*
 * Simulates a router's answering-machine service for tests. AddRoutes registers SOAP actions on
 * the control path and two GET routes, one for the message list and one for the recordings. Every
 * handler works on one TState that the route lambdas share through a shared_ptr. The setter
 * methods change that same state under its mutex while the server runs, so the next request shows
 * each edit. The message list URL carries the session id, and both GET routes refuse a request
 * whose sid differs. Recordings are keyed by machine and message index and built as short WAV
 * tones by Wav.
 */
#include "TTamSim.h"

#include <cmath>
#include <iterator>
#include <map>
#include <mutex>

#include <QDateTime>
#include <QString>
#include <QUrlQuery>
#include <QtEndian>

#include "TWebSim.h"

namespace {

// Goes through QString so that the HTML escaping of <, >, & and quotes works on UTF-8 text, and
// returns UTF-8 again.
QByteArray Escaped(const QByteArray &aValue)
{
    return QString::fromUtf8(aValue).toHtmlEscaped().toUtf8();
}

// the value of the argument aName in a request's envelope; empty when absent
QByteArray ArgumentOf(const QByteArray &aBody, const QByteArray &aName)
{
    // Takes the first opening tag and the first closing tag after it. For a body holding
    // "<NewIndex> 1 </NewIndex>" the result is "1", because surrounding whitespace is trimmed. A
    // missing opening or closing tag gives an empty value, which the callers' toInt then rejects.
    const QByteArray open = '<' + aName + '>';
    const qsizetype start = aBody.indexOf(open);
    const qsizetype end = start < 0 ? -1 : aBody.indexOf("</" + aName + '>', start);
    if (end < 0)
        return QByteArray();
    return aBody.mid(start + open.size(), end - start - open.size()).trimmed();
}

QByteArray RecordingPath(int aTam, int aIndex)
{
    // The message index is zero-padded to three digits. Machine 0, message 2 gives
    // "/data/tam/rec/rec.0.002". An index above 999 keeps all its digits, because rightJustified
    // does not truncate by default.
    return "/data/tam/rec/rec." + QByteArray::number(aTam) + '.' + QByteArray::number(aIndex).rightJustified(3, '0');
}

TWebResponse Forbidden()
{
    return TWebResponse::WithStatus(403, "Forbidden", "<html><body>403 Forbidden</body></html>\r\n");
}

// Writes the low aSize bytes of aValue, least significant first. For example, 0x1234 with size 2
// appends 0x34 and then 0x12.
void AppendLe(QByteArray &aBytes, quint32 aValue, int aSize)
{
    for (int i = 0; i < aSize; ++i)
        aBytes += char((aValue >> (8 * i)) & 0xff);
}

} // namespace

// Held by shared_ptr so that the route lambdas, which capture it, keep the state alive on their
// own. Every member is read and written only with Mutex held.
struct TTamSim::TState
{
    mutable std::mutex Mutex;
    QByteArray SessionId;
    // Machines are looked up by their Index field, not by their position in this list.
    QList<TSimTam> Tams;
    std::map<int, QList<TSimTamMessage>> Messages;
    // A non-empty entry replaces the generated message list of that machine.
    std::map<int, QByteArray> ListXml;
    std::map<std::pair<int, int>, QByteArray> Recordings;
    // Counts only recordings actually served, not refused or unknown paths.
    int Downloads = 0;

    // the mutex is held
    const TSimTam *TamOf(int aIndex) const
    {
        // Linear search; the first machine with a matching Index wins if indices repeat.
        for (const TSimTam &tam : Tams)
            if (tam.Index == aIndex)
                return &tam;
        return nullptr;
    }

    // the message list of aTam as the router writes it; the mutex is held
    QByteArray ListOf(int aTam) const
    {
        // An empty override counts as absent, which is how SetMessageListXml with empty bytes
        // falls back to the generated list.
        const auto raw = ListXml.find(aTam);
        if (raw != ListXml.end() && !raw->second.isEmpty())
            return raw->second;
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root>\n";
        const auto messages = Messages.find(aTam);
        // A machine with no message entry still yields a valid XML document with an empty Root.
        if (messages != Messages.end())
            for (const TSimTamMessage &message : messages->second)
                xml += "<Message>\n<Index>" + QByteArray::number(message.Index) + "</Index>\n<Tam>"
                    + QByteArray::number(aTam) + "</Tam>\n<Called>" + Escaped(message.Called) + "</Called>\n<Date>"
                    + Escaped(message.Date) + "</Date>\n<Duration>" + Escaped(message.Duration)
                    + "</Duration>\n<Inbook>" + (message.Name.isEmpty() ? "0" : "1") + "</Inbook>\n<Name>"
                    + Escaped(message.Name) + "</Name>\n<New>" + (message.New ? "1" : "0") + "</New>\n<Number>"
                    + Escaped(message.Number) + "</Number>\n<Path>" + kDownloadPath
                    + "?path=" + RecordingPath(aTam, message.Index) + "</Path>\n</Message>\n";
        return xml + "</Root>\n";
    }

    // Takes the mutex itself. std::mutex is not recursive, so callers must check the sid before
    // they lock, as both GET routes do.
    bool SessionIdOk(const QUrlQuery &aQuery) const
    {
        std::lock_guard<std::mutex> lock(Mutex);
        return aQuery.queryItemValue(QStringLiteral("sid")).toUtf8() == SessionId;
    }
};

TTamSim::TTamSim(const QByteArray &aSessionId)
    : fState(std::make_shared<TState>())
{
    fState->SessionId = aSessionId;
    // SetMessages takes the lock on its own, so the constructor calls it only after the fields it
    // needs are set.
    fState->Tams = {{0, "Anrufbeantworter", true}, {1, "Büro", false}};
    SetMessages(0,
                {{2, "0301234567", "Anna Schmidt", "13.12.26 18:04", "0:01", true},
                 {1, "01701234567", "", "12.12.26 09:30", "0:02", false},
                 {0, "", "", "11.12.26 20:15", "0:01", false}});
    SetMessages(1, {{0, "08912345678", "", "10.12.26 08:00", "0:01", true}});
}

void TTamSim::AddRoutes(TWebSim &aServer, const QByteArray &aScheme)
{
    const std::shared_ptr<TState> state = fState;
    // Returns false when the argument is missing or not a number, so such requests get the 713
    // fault instead of addressing machine 0.
    const auto index = [](const TWebRequest &aRequest, const QByteArray &aName, int &aValue) {
        bool ok = false;
        aValue = ArgumentOf(aRequest.Body, aName).toInt(&ok);
        return ok;
    };
    // The lock is held across the lookup and the answer, so the returned name and switch state
    // belong to the same moment.
    aServer.RouteSoap(kControlPath, kService, "GetInfo", [state, index](const TWebRequest &aRequest) {
        int tam = 0;
        std::lock_guard<std::mutex> lock(state->Mutex);
        const TSimTam *found = index(aRequest, "NewIndex", tam) ? state->TamOf(tam) : nullptr;
        if (!found)
            return TWebResponse::SoapFault(kNoSuchIndexCode, "SpecifiedArrayIndexInvalid");
        return TWebResponse::SoapAnswer(kService, "GetInfo",
                                        {{"NewEnable", found->Enabled ? "1" : "0"},
                                         {"NewName", Escaped(found->Name)},
                                         {"NewTAMRunning", "1"},
                                         {"NewStick", "0"},
                                         {"NewStatus", "0"},
                                         {"NewCapacity", "115"}});
    });
    aServer.RouteSoap(kControlPath, kService, "GetList", [state](const TWebRequest &) {
        std::lock_guard<std::mutex> lock(state->Mutex);
        QByteArray list = "<List><TAMRunning>1</TAMRunning><Stick>0</Stick><Status>0</Status><Capacity>115</Capacity>";
        for (const TSimTam &tam : std::as_const(state->Tams))
            list += "<Item><Index>" + QByteArray::number(tam.Index) + "</Index><Display>1</Display><Enable>"
                + (tam.Enabled ? "1" : "0") + "</Enable><Name>" + Escaped(tam.Name) + "</Name></Item>";
        list += "</List>";
        // The list is XML carried inside one SOAP argument, so the whole list is escaped again.
        // This makes machine names escaped twice on the wire.
        return TWebResponse::SoapAnswer(kService, "GetList", {{"NewTAMList", Escaped(list)}});
    });
    aServer.RouteSoap(kControlPath, kService, "GetMessageList", [state, index, aScheme](const TWebRequest &aRequest) {
        int tam = 0;
        std::lock_guard<std::mutex> lock(state->Mutex);
        if (!index(aRequest, "NewIndex", tam) || !state->TamOf(tam))
            return TWebResponse::SoapFault(kNoSuchIndexCode, "SpecifiedArrayIndexInvalid");
        const QByteArray host = aRequest.Header("Host");
        const QByteArray url = aScheme + (host.isEmpty() ? QByteArray("fritz.box:49000") : host) + kMessageListPath
            + "?sid=" + state->SessionId + "&tamindex=" + QByteArray::number(tam);
        return TWebResponse::SoapAnswer(kService, "GetMessageList", {{"NewURL", Escaped(url)}});
    });
    // marking and deleting find the message by its index on its machine
    const auto change = [state, index](const TWebRequest &aRequest, const QByteArray &aAction, bool aDelete) {
        int tam = 0;
        int message = 0;
        std::lock_guard<std::mutex> lock(state->Mutex);
        if (!index(aRequest, "NewIndex", tam) || !index(aRequest, "NewMessageIndex", message) || !state->TamOf(tam))
            return TWebResponse::SoapFault(kNoSuchIndexCode, "SpecifiedArrayIndexInvalid");
        // operator[] creates an empty list for a known machine without messages, which then falls
        // through to the fault below.
        QList<TSimTamMessage> &messages = state->Messages[tam];
        for (qsizetype i = 0; i < messages.size(); ++i) {
            if (messages.at(i).Index != message)
                continue;
            if (aDelete) {
                messages.removeAt(i);
                // The recording goes with the message, so its download path answers 404 from then
                // on.
                state->Recordings.erase({tam, message});
            } else {
                // Only the value "1" marks the message as read; "0", any other value or a missing
                // argument makes it new again.
                messages[i].New = ArgumentOf(aRequest.Body, "NewMarkedAsRead") != "1";
            }
            return TWebResponse::SoapAnswer(kService, aAction, {});
        }
        return TWebResponse::SoapFault(kNoSuchIndexCode, "SpecifiedArrayIndexInvalid");
    };
    aServer.RouteSoap(kControlPath, kService, "MarkMessage",
                      [change](const TWebRequest &aRequest) { return change(aRequest, "MarkMessage", false); });
    aServer.RouteSoap(kControlPath, kService, "DeleteMessage",
                      [change](const TWebRequest &aRequest) { return change(aRequest, "DeleteMessage", true); });

    aServer.Route("GET", kMessageListPath, [state](const TWebRequest &aRequest) {
        // Takes what follows the path and its '?' as the query string.
        const QUrlQuery query(QString::fromUtf8(aRequest.Target.mid(aRequest.Path.size() + 1)));
        if (!state->SessionIdOk(query))
            return Forbidden();
        bool numeric = false;
        // A missing or non-numeric tamindex and an unknown machine both give 404 rather than 403,
        // because the sid was already accepted.
        const int tam = query.queryItemValue(QStringLiteral("tamindex")).toInt(&numeric);
        std::lock_guard<std::mutex> lock(state->Mutex);
        if (!numeric || !state->TamOf(tam))
            return TWebResponse::NotFound();
        return TWebResponse::Text(state->ListOf(tam), "text/xml");
    });
    aServer.Route("GET", kDownloadPath, [state](const TWebRequest &aRequest) {
        const QUrlQuery query(QString::fromUtf8(aRequest.Target.mid(aRequest.Path.size() + 1)));
        if (!state->SessionIdOk(query))
            return Forbidden();
        // Fully decoded, so a client that percent-encodes the slashes still matches the stored
        // paths.
        const QByteArray path = query.queryItemValue(QStringLiteral("path"), QUrl::FullyDecoded).toUtf8();
        std::lock_guard<std::mutex> lock(state->Mutex);
        // Rebuilds each key's path and compares it, so only paths in exactly the RecordingPath
        // form, with three-digit padding, are found.
        for (const auto &[key, bytes] : state->Recordings)
            if (RecordingPath(key.first, key.second) == path) {
                ++state->Downloads;
                return TWebResponse::Text(bytes, "audio/x-wav");
            }
        return TWebResponse::NotFound();
    });
}

void TTamSim::SetTams(const QList<TSimTam> &aTams)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->Tams = aTams;
    // Drops the message lists whose machine index is no longer among aTams; std::map::erase
    // returns the next iterator, so the loop stays valid.
    for (auto entry = fState->Messages.begin(); entry != fState->Messages.end();)
        entry = fState->TamOf(entry->first) ? std::next(entry) : fState->Messages.erase(entry);
}

void TTamSim::SetEnabled(int aTam, bool aOn)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    // An unknown aTam changes nothing; if indices repeat, every machine with that index is
    // switched.
    for (TSimTam &tam : fState->Tams)
        if (tam.Index == aTam)
            tam.Enabled = aOn;
}

void TTamSim::SetMessages(int aTam, const QList<TSimTamMessage> &aMessages)
{
    // made outside the lock: a long list takes a moment
    const QByteArray wav = Wav(400);
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->Messages[aTam] = aMessages;
    // Removes every recording of aTam, including ones set by SetRecording, before adding one per
    // new message.
    for (auto entry = fState->Recordings.begin(); entry != fState->Recordings.end();)
        entry = entry->first.first == aTam ? fState->Recordings.erase(entry) : std::next(entry);
    for (const TSimTamMessage &message : aMessages)
        fState->Recordings[{aTam, message.Index}] = wav;
}

QList<TSimTamMessage> TTamSim::Messages(int aTam) const
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    const auto found = fState->Messages.find(aTam);
    // Returns a copy taken under the lock, so the caller can read it while handlers change the
    // state.
    return found == fState->Messages.end() ? QList<TSimTamMessage>() : found->second;
}

void TTamSim::SetMessageListXml(int aTam, const QByteArray &aXml)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->ListXml[aTam] = aXml;
}

void TTamSim::SetRecording(int aTam, int aIndex, const QByteArray &aBytes)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->Recordings[{aTam, aIndex}] = aBytes;
}

int TTamSim::LeaveMessage(int aTam, const QByteArray &aNumber, const QByteArray &aName)
{
    const QByteArray wav = Wav(400);
    const QByteArray date = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yy hh:mm")).toUtf8();
    std::lock_guard<std::mutex> lock(fState->Mutex);
    QList<TSimTamMessage> &messages = fState->Messages[aTam];
    // The new index is one above the highest present, and 0 on an empty machine. Indices 2, 1 and
    // 0 give 3, even if lower numbers have been freed by deletion.
    int index = 0;
    for (const TSimTamMessage &message : std::as_const(messages))
        index = qMax(index, message.Index + 1);
    // the router lists the newest message first
    messages.prepend({index, aNumber, aName, date, "0:01", true});
    fState->Recordings[{aTam, index}] = wav;
    // a long demo keeps its memory bounded, as a full machine takes no more
    while (messages.size() > kMaxLeftMessages) {
        fState->Recordings.erase({aTam, messages.last().Index});
        messages.removeLast();
    }
    return index;
}

int TTamSim::Downloads() const
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    return fState->Downloads;
}

QByteArray TTamSim::Wav(int aMs)
{
    constexpr quint32 kRate = 8000;
    // A negative length is clamped to zero, giving a 44-byte header with no samples. 400 ms gives
    // 3200 samples and 6400 data bytes, 6444 bytes in all.
    const quint32 samples = quint32(qMax(aMs, 0)) * kRate / 1000;
    const quint32 dataBytes = samples * 2;
    QByteArray wav;
    wav.reserve(qsizetype(44) + qsizetype(dataBytes));
    wav += "RIFF";
    // The RIFF size counts everything after this field: the 36 remaining header bytes plus the
    // data.
    AppendLe(wav, 36 + dataBytes, 4);
    wav += "WAVEfmt ";
    AppendLe(wav, 16, 4);
    AppendLe(wav, 1, 2); // PCM
    AppendLe(wav, 1, 2); // mono
    AppendLe(wav, kRate, 4);
    // Byte rate is the sample rate times two bytes per mono 16-bit sample, 16000; the next two
    // fields are block align 2 and 16 bits per sample.
    AppendLe(wav, kRate * 2, 4);
    AppendLe(wav, 2, 2);
    AppendLe(wav, 16, 2);
    wav += "data";
    AppendLe(wav, dataBytes, 4);
    for (quint32 i = 0; i < samples; ++i) {
        const double value = std::sin(2.0 * M_PI * 440.0 * double(i) / double(kRate)) * 8000.0;
        // Amplitude 8000 stays well inside the 16-bit range. The cast through qint16 and quint16
        // keeps the two's-complement bit pattern, so negative samples are written as their two
        // little-endian bytes.
        AppendLe(wav, quint32(quint16(qint16(std::lround(value)))), 2);
    }
    return wav;
}
