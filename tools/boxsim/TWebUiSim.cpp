/*
 * Simulates a router's web interface login and data pages on top of a TWebSim server. The
 * constructor registers routes that share one TState; each handler reads the firmware version,
 * takes the state's mutex and calls an Answer method. The firmware number picks the behaviour:
 * below 550 only the webcm page answers, from 550 the session page does, and from 724 it also
 * offers the PBKDF2 challenge. Logins create random session ids that the query and ring block
 * pages require. Refused logins lengthen a block time. The public setters change the same locked
 * state while requests are served.
 */
#include "TWebUiSim.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <tuple>

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "TRouterPages.h"

namespace {

using TParameters = QList<std::pair<QByteArray, QByteArray>>;

// firmware versions as hundredths of their last two groups: 5.50 and 7.24
constexpr int kNewerSchemeFirmware = 550;
constexpr int kPbkdf2Firmware = 724;
// firmware below 5.00 serves the older scheme's session page as text/html
constexpr int kHtmlSessionPageBelow = 500;

const QByteArray kXmlStart = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
const QByteArray kMenuPage = "../html/de/menus/menu2.html";

// "154.07.57" gives 757, "06.50" 650; a version without two number groups counts as a
// current one, as the version texts of lab firmware do
int FirmwareNumber(const QByteArray &aVersion)
{
    const QList<QByteArray> groups = aVersion.split('.');
    if (groups.size() < 2)
        return std::numeric_limits<int>::max();
    bool numeric = false;
    const int major = groups.at(groups.size() - 2).toInt(&numeric);
    QByteArray minor = groups.last();
    qsizetype digits = 0;
    while (digits < minor.size() && minor.at(digits) >= '0' && minor.at(digits) <= '9')
        ++digits;
    // Padding after the cut makes a single digit count as tenths, so "5" compares as 50.
    minor = minor.left(qMin<qsizetype>(digits, 2)).leftJustified(2, '0');
    if (!numeric || digits == 0)
        return std::numeric_limits<int>::max();
    return major * 100 + minor.toInt();
}

// "a=1&b=%C3%A4" as pairs, keys and values percent-decoded ("+" stays "+")
TParameters ParseForm(const QByteArray &aText)
{
    TParameters parameters;
    // Pieces without "=" give the key with an empty value, and empty pieces such as those from
    // "a=1&&b=2" are dropped.
    for (const QByteArray &piece : aText.split('&')) {
        if (piece.isEmpty())
            continue;
        const qsizetype equals = piece.indexOf('=');
        const QByteArray key = equals < 0 ? piece : piece.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : piece.mid(equals + 1);
        parameters.append({QByteArray::fromPercentEncoding(key), QByteArray::fromPercentEncoding(value)});
    }
    return parameters;
}

// the query's parameters, and for POST those of the form body after them
TParameters RequestParameters(const TWebRequest &aRequest)
{
    const qsizetype question = aRequest.Target.indexOf('?');
    // The query's pairs come first, so Value, which returns the first match, prefers a query
    // parameter over a form field of the same name.
    TParameters parameters = question < 0 ? TParameters() : ParseForm(aRequest.Target.mid(question + 1));
    if (aRequest.Method == "POST")
        parameters += ParseForm(aRequest.Body);
    return parameters;
}

// The first value of aName, an empty value when the name was sent without "=", nullopt when it was
// not sent at all.
std::optional<QByteArray> Value(const TParameters &aParameters, const QByteArray &aName)
{
    for (const auto &[key, value] : aParameters) {
        if (key == aName)
            return value;
    }
    return std::nullopt;
}

// Replaces the five XML special characters; every other byte, multi-byte UTF-8 included, passes
// unchanged.
QByteArray XmlEscaped(const QByteArray &aText)
{
    QByteArray escaped;
    escaped.reserve(aText.size());
    for (const char c : aText) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&apos;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// Returns twice aBytes hex digits, so RandomHex(4) gives 8 characters and RandomHex(16) gives 32.
QByteArray RandomHex(int aBytes)
{
    QByteArray bytes(aBytes, '\0');
    for (char &byte : bytes)
        byte = char(QRandomGenerator::global()->bounded(256));
    return bytes.toHex();
}

// A Text answer whose status, reason and body all carry the same words, e.g. "404 Not Found".
TWebResponse Refusal(int aStatus, const QByteArray &aReason)
{
    TWebResponse response =
        TWebResponse::Text("<html><body>" + QByteArray::number(aStatus) + ' ' + aReason + "</body></html>\r\n");
    response.Status = aStatus;
    response.Reason = aReason;
    return response;
}

TWebResponse HtmlPage(const QByteArray &aTitle, const QByteArray &aBody)
{
    return TWebResponse::Text("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + aTitle
                                  + "</title></head>\n<body>\n" + aBody + "</body></html>\n",
                              "text/html; charset=utf-8");
}

// the older scheme's pages after a login (with the session id the client looks for) and without
TWebResponse WebcmPage(const QByteArray &aSid, const QByteArray &aChallenge)
{
    const QByteArray form = "<form method=\"POST\" action=\"" + TWebUiSim::kWebcmPath
        + "\">\n<input type=\"hidden\" name=\"getpage\" value=\"" + kMenuPage + "\">\n";
    // A non-empty sid means a login succeeded or a session is still valid; the page carries it in
    // a hidden field.
    if (!aSid.isEmpty())
        return HtmlPage("FRITZ!Box",
                        form + "<input type=\"hidden\" name=\"sid\" value=\"" + aSid
                            + "\">\n</form>\n<h1>Übersicht</h1>\n");
    // Without a session the page holds the current MD5 challenge in a script variable and an empty
    // response field for the client to fill.
    return HtmlPage("FRITZ!Box Anmeldung",
                    "<script>var challenge = \"" + aChallenge + "\";</script>\n" + form
                        + "<input type=\"hidden\" name=\"login:command/response\" value=\"\">\n"
                          "<p><label for=\"uiPass\">Kennwort</label> <input type=\"password\" id=\"uiPass\"></p>\n"
                          "<p><input type=\"submit\" value=\"Anmelden\"></p>\n</form>\n");
}

// the ring block form's time fields: the name posted, the name and id on the page, and the
// markup before each
struct TTimeField
{
    const char *Posted;
    const char *Name;
    const char *Id;
    // Member pointer into TSimRingBlock, so one loop can both render and store each time field.
    QByteArray TSimRingBlock::*Field;
    const char *Before;
};

// Order matters: the Before markup of each entry continues the paragraph opened by the first, and
// RingBlockPage closes it after the last.
const TTimeField kTimeFields[] = {
    {"start_hour", "uistarthour", "uiStartHour", &TSimRingBlock::StartHour,
     "<p><label for=\"uiStartHour\">Von</label> "},
    {"start_minute", "uistartminute", "uiStartMinute", &TSimRingBlock::StartMinute, " : "},
    {"end_hour", "uiendhour", "uiEndHour", &TSimRingBlock::EndHour, " Uhr <label for=\"uiEndHour\">bis</label> "},
    {"end_minute", "uiendminute", "uiEndMinute", &TSimRingBlock::EndMinute, " : "},
};

QByteArray RingBlockPage(const TSimRingBlock &aBlock, const QByteArray &aSid)
{
    QByteArray form = "<form method=\"POST\" action=\"" + TWebUiSim::kRingBlockPath
        + "\">\n"
          "<input type=\"hidden\" name=\"sid\" value=\""
        + aSid
        + "\">\n"
          "<p><input type=\"checkbox\" name=\"uiactive\" id=\"uiActive\""
        + (aBlock.Active ? " checked" : "") + "><label for=\"uiActive\">Klingelsperre aktiv</label></p>\n";
    for (const TTimeField &field : kTimeFields) {
        form += QByteArray(field.Before) + "<input type=\"text\" name=\"" + field.Name + "\" id=\"" + field.Id
            + "\" value=\"" + XmlEscaped(aBlock.*field.Field) + "\" size=\"2\">";
    }
    form += " Uhr</p>\n<p><input type=\"submit\" name=\"apply\" value=\"Übernehmen\"></p>\n</form>\n";
    // Only the body is used, so the caller can set its own Content-Type.
    return HtmlPage("Klingelsperre", "<h1>Klingelsperre</h1>\n" + form).Body;
}

} // namespace

// Every member is guarded by Mutex; the route handlers and the public setters lock it before any
// access, and the Answer methods run with it held.
struct TWebUiSim::TState
{
    using TClock = std::chrono::steady_clock;

    mutable std::mutex Mutex;
    std::function<QByteArray()> FirmwareVersion; ///< set once, before the routes exist
    QList<TSimUser> Users {DefaultUser()};
    QByteArray LastUser = kDefaultUserName;
    int Iterations1 = 10000;
    int Iterations2 = 2000;
    // Stays fixed for the object's life, while Salt2 and Md5Challenge are renewed after each login
    // attempt, so a response fits only the challenge it was made for.
    const QByteArray Salt1 = RandomHex(16);
    QByteArray Salt2 = RandomHex(16);
    QByteArray Md5Challenge = RandomHex(4);
    int FirstBlockSeconds = 1;
    int CurrentBlockSeconds = 0;
    TClock::time_point BlockedUntil;
    // Session id to a copy of the user, so later SetUsers calls do not change sessions already
    // open.
    std::map<QByteArray, TSimUser> Sessions;
    int LoginAttempts = 0;
    QList<TSimPhoneEntry> PhoneBook = DemoPhoneBook();
    bool JsonEscapeNonAscii = false;
    std::optional<QByteArray> CountText;
    std::optional<TWebResponse> QueryResponse;
    int QueriesUntilSessionsEnd = 0;
    TSimRingBlock RingBlock;
    // When set, these replace the generated ring block and session pages.
    std::optional<QByteArray> RingBlockPageText;
    std::optional<QByteArray> SessionPageText;

    QByteArray Pbkdf2Challenge() const;
    int BlockSeconds() const;
    const TSimUser *FindUser(const QByteArray &aName) const;
    const TSimUser *SessionUser(const std::optional<QByteArray> &aSid) const;
    QByteArray Login(const QByteArray &aUserName, const QByteArray &aResponse, bool aPbkdf2);
    QByteArray Json(const QString &aText) const;
    std::optional<QByteArray> QueryValue(const QByteArray &aPath) const;

    TWebResponse AnswerLoginSid(const TWebRequest &aRequest, int aFirmware);
    TWebResponse AnswerWebcm(const TWebRequest &aRequest, int aFirmware);
    TWebResponse AnswerQuery(const TWebRequest &aRequest, int aFirmware);
    TWebResponse AnswerRingBlock(const TWebRequest &aRequest, int aFirmware);
};

QByteArray TWebUiSim::TState::Pbkdf2Challenge() const
{
    // Example: "2$10000$<Salt1>$2000$<Salt2>", the form Pbkdf2Response parses.
    return "2$" + QByteArray::number(Iterations1) + '$' + Salt1 + '$' + QByteArray::number(Iterations2) + '$' + Salt2;
}

int TWebUiSim::TState::BlockSeconds() const
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(BlockedUntil - TClock::now()).count();
    // Rounds up to whole seconds: 1500 ms left gives 2, 1 ms gives 1, a past time gives 0.
    return left <= 0 ? 0 : int((left + 999) / 1000);
}

const TSimUser *TWebUiSim::TState::FindUser(const QByteArray &aName) const
{
    if (Users.isEmpty())
        return nullptr;
    // An empty name selects the first user, which the older scheme relies on as it sends no name.
    if (aName.isEmpty())
        return &Users.first();
    for (const TSimUser &user : Users) {
        if (user.Name == aName)
            return &user;
    }
    return nullptr;
}

const TSimUser *TWebUiSim::TState::SessionUser(const std::optional<QByteArray> &aSid) const
{
    // A missing sid, or one without a session, gives nullptr.
    const auto found = aSid ? Sessions.find(*aSid) : Sessions.end();
    return found == Sessions.end() ? nullptr : &found->second;
}

QByteArray TWebUiSim::TState::Login(const QByteArray &aUserName, const QByteArray &aResponse, bool aPbkdf2)
{
    ++LoginAttempts;
    QByteArray sid;
    // a blocked router refuses without looking at the response
    const TSimUser *user = BlockSeconds() == 0 ? FindUser(aUserName) : nullptr;
    const bool accepted = user
        && (aResponse == Md5Response(Md5Challenge, user->Password)
            || (aPbkdf2 && aResponse.startsWith(Salt2 + '$')
                && aResponse == Pbkdf2Response(Pbkdf2Challenge(), user->Password)));
    if (accepted) {
        do
            sid = RandomHex(8);
        while (sid == kNoSession || Sessions.count(sid) != 0);
        Sessions[sid] = *user;
        LastUser = user->Name;
        CurrentBlockSeconds = 0;
    } else {
        // every refused attempt doubles the block, one made while blocked too
        CurrentBlockSeconds =
            CurrentBlockSeconds == 0 ? FirstBlockSeconds : qMin(CurrentBlockSeconds * 2, kMaxBlockSeconds);
        BlockedUntil = TClock::now() + std::chrono::seconds(CurrentBlockSeconds);
    }
    // Fresh challenges after every attempt, accepted or not, so a response cannot be replayed.
    Md5Challenge = RandomHex(4);
    Salt2 = RandomHex(16);
    // Empty when refused, which callers test for.
    return sid;
}

QByteArray TWebUiSim::TState::Json(const QString &aText) const
{
    QString json = QStringLiteral("\"");
    for (const QChar c : aText) {
        if (c == u'"' || c == u'\\')
            json += u'\\' + QString(c);
        else if (c.unicode() < 0x20 || (JsonEscapeNonAscii && c.unicode() > 0x7f))
            json += QStringLiteral("\\u") + QString::number(c.unicode(), 16).rightJustified(4, u'0');
        else
            json += c;
    }
    return (json + u'"').toUtf8();
}

// Resolves one query path to its JSON value; nullopt for any path it does not know, which leaves
// that key out of the answer.
std::optional<QByteArray> TWebUiSim::TState::QueryValue(const QByteArray &aPath) const
{
    static const QByteArray countPath = "telcfg:settings/Phonebook0/Entry/count";
    static const QRegularExpression entryPath(
        QStringLiteral("^telcfg:settings/Phonebook0/Entry(\\d+)/(Name|Category|Number/count|Number/list\\((.*)\\))$"));
    const auto textNumber = [](qsizetype aNumber) { return '"' + QByteArray::number(aNumber) + '"'; };
    if (aPath == countPath)
        return CountText.value_or(textNumber(PhoneBook.size()));

    const QRegularExpressionMatch match = entryPath.match(QString::fromUtf8(aPath));
    bool numeric = false;
    // An index too large for int fails toInt and so counts as not numeric.
    const int index = match.hasMatch() ? match.captured(1).toInt(&numeric) : -1;
    if (!numeric || index >= PhoneBook.size())
        return std::nullopt;
    const TSimPhoneEntry &entry = PhoneBook.at(index);
    const QString field = match.captured(2);
    if (field == QLatin1String("Name"))
        return Json(entry.Name);
    if (field == QLatin1String("Category"))
        return Json(entry.Category);
    if (field == QLatin1String("Number/count"))
        return textNumber(entry.Numbers.size());

    // The columns a Number/list(...) path may name, each mapped to its TSimNumber field.
    const std::pair<QString, QString TSimNumber::*> known[] = {{QStringLiteral("Number"), &TSimNumber::Number},
                                                               {QStringLiteral("Type"), &TSimNumber::Type},
                                                               {QStringLiteral("Prio"), &TSimNumber::Prio}};
    QList<QString TSimNumber::*> columns;
    QByteArrayList keys;
    // Each name in the parentheses becomes a key in the listed order; one unknown name, or an
    // empty list, rejects the whole path.
    for (const QString &name : match.captured(3).split(u',')) {
        const auto found = std::find_if(std::begin(known), std::end(known),
                                        [&name](const auto &aKnown) { return aKnown.first == name; });
        if (found == std::end(known))
            return std::nullopt;
        columns.append(found->second);
        keys.append(Json(name) + ':');
    }
    QByteArrayList objects;
    for (const TSimNumber &number : entry.Numbers) {
        QByteArrayList members;
        for (qsizetype i = 0; i < columns.size(); ++i)
            members.append(keys.at(i) + Json(number.*columns.at(i)));
        objects.append('{' + members.join(',') + '}');
    }
    // Example: Entry1/Number/list(Number,Type) gives [{"Number":"0891234567","Type":"work"}] for
    // the demo book.
    return '[' + objects.join(',') + ']';
}

TWebResponse TWebUiSim::TState::AnswerLoginSid(const TWebRequest &aRequest, int aFirmware)
{
    // Firmware before the newer scheme has no such page.
    if (aFirmware < kNewerSchemeFirmware)
        return Refusal(404, "Not Found");
    if (SessionPageText)
        return TWebResponse::Text(*SessionPageText, "text/xml");
    const TParameters parameters = RequestParameters(aRequest);
    QByteArray sid = Value(parameters, "sid").value_or(QByteArray());
    // Logout runs before a login in the same request, so one request can end the old session and
    // start a new one.
    if (Value(parameters, "logout"))
        Sessions.erase(sid);
    const bool pbkdf2 = aFirmware >= kPbkdf2Firmware;
    if (const std::optional<QByteArray> response = Value(parameters, "response")) {
        const QByteArray newSid = Login(Value(parameters, "username").value_or(QByteArray()), *response, pbkdf2);
        if (!newSid.isEmpty())
            sid = newSid;
    }

    // After a logout or a refused login without a valid earlier sid, no user is found and the SID
    // reported is kNoSession.
    const TSimUser *user = SessionUser(sid);
    QByteArray rights;
    // Rights are listed only for a logged-in user; with none the answer holds an empty Rights
    // element.
    for (const auto &[name, access] : user ? user->Rights : QList<std::pair<QByteArray, QByteArray>>())
        rights += "<Name>" + XmlEscaped(name) + "</Name><Access>" + XmlEscaped(access) + "</Access>";
    // the user who logged in last, at first the first one
    const TSimUser *lastUser = FindUser(LastUser) ? FindUser(LastUser) : FindUser(QByteArray());
    QByteArray users;
    for (const TSimUser &each : Users)
        users +=
            QByteArray("<User") + (&each == lastUser ? " last=\"1\"" : "") + '>' + XmlEscaped(each.Name) + "</User>";
    // The PBKDF2 challenge is given only when the firmware supports it and the client asked with
    // version=2; otherwise the MD5 one.
    const QByteArray challenge = pbkdf2 && Value(parameters, "version") == "2" ? Pbkdf2Challenge() : Md5Challenge;

    return TWebResponse::Text(kXmlStart + "<SessionInfo><SID>" + (user ? sid : kNoSession) + "</SID><Challenge>"
                                  + challenge + "</Challenge><BlockTime>" + QByteArray::number(BlockSeconds())
                                  + "</BlockTime>"
                                  + (rights.isEmpty() ? "<Rights/>" : "<Rights>" + rights + "</Rights>") + "<Users>"
                                  + users + "</Users></SessionInfo>",
                              "text/xml");
}

TWebResponse TWebUiSim::TState::AnswerWebcm(const TWebRequest &aRequest, int aFirmware)
{
    // From the newer scheme on, this path is gone.
    if (aFirmware >= kNewerSchemeFirmware)
        return Refusal(404, "Not Found");
    const TParameters parameters = RequestParameters(aRequest);
    const QByteArray sid = Value(parameters, "sid").value_or(QByteArray());
    if (aRequest.Method == "GET") {
        // GET serves only the session info page; any other getpage value is refused.
        if (Value(parameters, "getpage") != "../html/login_sid.xml")
            return Refusal(404, "Not Found");
        const bool valid = SessionUser(sid);
        const QByteArray page = "<SessionInfo><iswriteaccess>" + QByteArray(valid ? "1" : "0") + "</iswriteaccess><SID>"
            + (valid ? sid : kNoSession) + "</SID><Challenge>" + Md5Challenge + "</Challenge></SessionInfo>";
        // the 04.xx firmware serves the page through its HTML template: no declaration, text/html
        if (aFirmware < kHtmlSessionPageBelow)
            return TWebResponse::Text(page + "\n", "text/html");
        return TWebResponse::Text(kXmlStart + page, "text/xml");
    }
    // the older router knows one password, the first user's
    if (const std::optional<QByteArray> response = Value(parameters, "login:command/response")) {
        const QByteArray newSid = Login(QByteArray(), *response, false);
        // Md5Challenge is read after Login renewed it, so a refused client gets a page with the
        // next challenge.
        return WebcmPage(newSid, Md5Challenge);
    }
    if (Value(parameters, "security:command/logout"))
        Sessions.erase(sid);
    return WebcmPage(SessionUser(sid) ? sid : QByteArray(), Md5Challenge);
}

TWebResponse TWebUiSim::TState::AnswerQuery(const TWebRequest &aRequest, int)
{
    const TParameters parameters = RequestParameters(aRequest);
    // Every query needs a live session; a missing sid gets 403 too.
    if (!SessionUser(Value(parameters, "sid")))
        return Refusal(403, "Forbidden");
    // The fixed answer is returned before the countdown, so such queries do not count toward
    // ending the sessions.
    if (QueryResponse)
        return *QueryResponse;
    // With a count of 3 the third query still gets its data, then every session ends, so the
    // fourth is refused.
    if (QueriesUntilSessionsEnd > 0 && --QueriesUntilSessionsEnd == 0)
        Sessions.clear();
    QByteArrayList members;
    // the router splits the query at "&" only: each name=path pair is a parameter of its own,
    // and a value that holds more ("A=path;B=path") names no path at all
    for (const auto &[key, value] : parameters) {
        if (key == "sid")
            continue;
        if (const std::optional<QByteArray> json = QueryValue(value))
            members.append(Json(QString::fromUtf8(key)) + ':' + *json);
    }
    // Keys whose path is unknown are dropped, so an all-unknown query still gets "{}".
    return TWebResponse::Text('{' + members.join(',') + '}', "application/json");
}

TWebResponse TWebUiSim::TState::AnswerRingBlock(const TWebRequest &aRequest, int)
{
    // The sid may come from the query or the form body.
    const std::optional<QByteArray> sid = Value(RequestParameters(aRequest), "sid");
    if (!SessionUser(sid))
        return Refusal(403, "Forbidden");
    // The posted form is read from the body alone, under the Posted field names.
    if (aRequest.Method == "POST") {
        const TParameters form = ParseForm(aRequest.Body);
        // Any value other than "on", or no field at all, switches the block off.
        RingBlock.Active = Value(form, "active") == "on";
        for (const TTimeField &field : kTimeFields) {
            const std::optional<QByteArray> value = Value(form, field.Posted);
            // Times change only while the block is active; with it off the stored times stay as
            // they were.
            if (RingBlock.Active && value)
                RingBlock.*field.Field = *value;
        }
    }
    // sid is present here, since SessionUser returned a user for it.
    return TWebResponse::Text(RingBlockPageText.value_or(RingBlockPage(RingBlock, *sid)), "text/html; charset=utf-8");
}

TWebUiSim::TWebUiSim(TWebSim &aWeb, TRouterPages &aPages)
    : fState(std::make_shared<TState>())
{
    fState->FirmwareVersion = aPages.FirmwareVersionReader();
    using TAnswer = TWebResponse (TState::*)(const TWebRequest &, int);
    // Each entry pairs a method and path with the TState member that answers it; the query path is
    // served for GET only.
    const std::tuple<QByteArray, QByteArray, TAnswer> routes[] = {
        {"GET", kLoginPath, &TState::AnswerLoginSid},      {"POST", kLoginPath, &TState::AnswerLoginSid},
        {"GET", kWebcmPath, &TState::AnswerWebcm},         {"POST", kWebcmPath, &TState::AnswerWebcm},
        {"GET", kQueryPath, &TState::AnswerQuery},         {"GET", kRingBlockPath, &TState::AnswerRingBlock},
        {"POST", kRingBlockPath, &TState::AnswerRingBlock}};
    // the handlers hold the state, not this object, so they may outlive it
    const std::shared_ptr<TState> state = fState;
    for (const auto &[method, path, answer] : routes) {
        aWeb.Route(method, path, [state, answer = answer](const TWebRequest &aRequest) {
            // read before taking the lock: the router pages have a lock of their own
            const int firmware = FirmwareNumber(state->FirmwareVersion());
            std::lock_guard<std::mutex> lock(state->Mutex);
            // The handler runs under the lock, so one request's state changes are not interleaved
            // with another's.
            return ((*state).*answer)(aRequest, firmware);
        });
    }
}

TWebUiSim::~TWebUiSim() = default;

void TWebUiSim::SetUsers(const QList<TSimUser> &aUsers)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->Users = aUsers;
}

QList<TSimUser> TWebUiSim::Users() const
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    return fState->Users;
}

TSimUser TWebUiSim::DefaultUser()
{
    // The default user has the default password and both Dial and BoxAdmin rights at level "2".
    return {kDefaultUserName, kDefaultPassword, {{"Dial", "2"}, {"BoxAdmin", "2"}}};
}

void TWebUiSim::SetPbkdf2Iterations(int aIter1, int aIter2)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->Iterations1 = aIter1;
    fState->Iterations2 = aIter2;
}

void TWebUiSim::SetFirstBlockSeconds(int aSeconds)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->FirstBlockSeconds = aSeconds;
}

int TWebUiSim::BlockSeconds() const
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    return fState->BlockSeconds();
}

int TWebUiSim::ActiveSessions() const
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    return int(fState->Sessions.size());
}

int TWebUiSim::LoginAttempts() const
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    return fState->LoginAttempts;
}

void TWebUiSim::EndSessions()
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->Sessions.clear();
}

void TWebUiSim::SetPhoneBook(const QList<TSimPhoneEntry> &aBook)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->PhoneBook = aBook;
}

QList<TSimPhoneEntry> TWebUiSim::PhoneBook() const
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    return fState->PhoneBook;
}

// Names hold umlauts, a comma and quotes, so the JSON and XML escaping has something to do; the
// last entry has no number.
QList<TSimPhoneEntry> TWebUiSim::DemoPhoneBook()
{
    return {
        {QStringLiteral("Müller, Jürgen"),
         QStringLiteral("0"),
         {{QStringLiteral("030 1234567"), QStringLiteral("home"), QStringLiteral("1")},
          {QStringLiteral("+49 170 1234567"), QStringLiteral("mobile"), QStringLiteral("0")}}},
        {QStringLiteral("Count Basie"),
         QStringLiteral("1"),
         {{QStringLiteral("0891234567"), QStringLiteral("work"), QStringLiteral("1")}}},
        {QStringLiteral("Bäckerei \"Zum Korn\""),
         QStringLiteral("0"),
         {{QStringLiteral("(030) 987-654"), QStringLiteral("work"), QStringLiteral("0")}}},
        {QStringLiteral("Typenschild GmbH"),
         QStringLiteral("0"),
         {{QStringLiteral("0049 40 123456"), QStringLiteral("work"), QStringLiteral("1")}}},
        {QStringLiteral("Küche"),
         QStringLiteral("0"),
         {{QStringLiteral("**610"), QStringLiteral("intern"), QStringLiteral("1")}}},
        {QStringLiteral("Anrufbeantworter"),
         QStringLiteral("0"),
         {{QStringLiteral("**600"), QStringLiteral("INTERN"), QStringLiteral("1")}}},
        {QStringLiteral("Ohne Nummer"), QStringLiteral("0"), {}},
    };
}

QList<TSimPhoneEntry> TWebUiSim::GeneratedPhoneBook(int aCount)
{
    static const QString types[] = {QStringLiteral("home"), QStringLiteral("mobile"), QStringLiteral("work")};
    QList<TSimPhoneEntry> book;
    for (int i = 1; i <= aCount; ++i) {
        TSimPhoneEntry entry {QStringLiteral("Kontakt ") + QString::number(i), QStringLiteral("0"), {}};
        // Every fifth entry gets one internal number: i=5 gives "**611", i=50 gives "**610".
        if (i % 5 == 0) {
            entry.Numbers.append({QStringLiteral("**6") + QString::number(10 + i / 5 % 10), QStringLiteral("intern"),
                                  QStringLiteral("1")});
        } else {
            // Others get a number whose type cycles by i: i=2 gives "030 2000002" as "work".
            entry.Numbers.append(
                {QStringLiteral("030 ") + QString::number(2000000 + i), types[i % 3], QStringLiteral("1")});
            // Even entries add a second number of the next type, e.g. i=2 adds "0170 5000002" as
            // "home", with priority "0".
            if (i % 2 == 0)
                entry.Numbers.append(
                    {QStringLiteral("0170 ") + QString::number(5000000 + i), types[(i + 1) % 3], QStringLiteral("0")});
        }
        book.append(entry);
    }
    return book;
}

void TWebUiSim::SetJsonEscapeNonAscii(bool aEscape)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->JsonEscapeNonAscii = aEscape;
}

void TWebUiSim::SetCountText(const std::optional<QByteArray> &aText)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->CountText = aText;
}

void TWebUiSim::EndSessionsAfterQueries(int aCount)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->QueriesUntilSessionsEnd = aCount;
}

void TWebUiSim::SetQueryResponse(const std::optional<TWebResponse> &aResponse)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->QueryResponse = aResponse;
}

TSimRingBlock TWebUiSim::RingBlock() const
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    return fState->RingBlock;
}

void TWebUiSim::SetRingBlock(const TSimRingBlock &aBlock)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->RingBlock = aBlock;
}

void TWebUiSim::SetSessionPageText(const std::optional<QByteArray> &aText)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->SessionPageText = aText;
}

void TWebUiSim::SetRingBlockPageText(const std::optional<QByteArray> &aText)
{
    std::lock_guard<std::mutex> lock(fState->Mutex);
    fState->RingBlockPageText = aText;
}

QByteArray TWebUiSim::Md5Response(const QByteArray &aChallenge, const QString &aPassword)
{
    // Hashes "challenge-password" as UTF-16 little-endian, low byte first, and returns
    // "challenge-" followed by the MD5 hex digest.
    const QString text = QString::fromUtf8(aChallenge) + u'-' + aPassword;
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        bytes += char(c.unicode() & 0xff);
        bytes += char(c.unicode() >> 8);
    }
    return aChallenge + '-' + QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

QByteArray TWebUiSim::Pbkdf2Response(const QByteArray &aChallenge, const QString &aPassword)
{
    // Expects "2$iter1$salt1$iter2$salt2" with hex salts; any other shape or a non-positive count
    // gives an empty result, which never matches a response.
    const QList<QByteArray> parts = aChallenge.split('$');
    bool numeric1 = false;
    bool numeric2 = false;
    const int iterations1 = parts.size() == 5 ? parts.at(1).toInt(&numeric1) : 0;
    const int iterations2 = parts.size() == 5 ? parts.at(3).toInt(&numeric2) : 0;
    if (parts.at(0) != "2" || !numeric1 || !numeric2 || iterations1 <= 0 || iterations2 <= 0)
        return QByteArray();
    const QByteArray first = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, aPassword.toUtf8(),
                                                                QByteArray::fromHex(parts.at(2)), iterations1, 32);
    // The second round hashes the first key's raw bytes with salt2; the answer "salt2$hex" is what
    // Login checks against the current Salt2.
    const QByteArray second = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, first,
                                                                 QByteArray::fromHex(parts.at(4)), iterations2, 32);
    return parts.at(4) + '$' + second.toHex();
}
