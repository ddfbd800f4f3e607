#pragma once

#include <memory>
#include <optional>
#include <utility>

#include <QByteArray>
#include <QList>
#include <QString>

#include "TWebSim.h"

class TRouterPages;

/// A user of the router's web interface.
struct TSimUser
{
    QByteArray Name;
    QString Password;
    QList<std::pair<QByteArray, QByteArray>> Rights; ///< right name and access level, in order
};

/// One number of a phone book entry.
struct TSimNumber
{
    QString Number;
    QString Type; ///< "home", "mobile", "work", "intern", …
    QString Prio; ///< "1" for the entry's main number
};

/// One entry of the router's phone book.
struct TSimPhoneEntry
{
    QString Name;
    QString Category; ///< "0" ordinary, "1" important
    QList<TSimNumber> Numbers;
};

/// The router's night-time ring block, its texts as the form holds them.
struct TSimRingBlock
{
    bool Active = true;
    QByteArray StartHour = "22";
    QByteArray StartMinute = "00";
    QByteArray EndHour = "06";
    QByteArray EndMinute = "30";
};

/// The router's logged-in web interface, served by the simulator's web server:
///
///   GET      /login_sid.lua          session info, login and logout (firmware from 5.50)
///   GET/POST /cgi-bin/webcm          session info, login and logout (firmware below 5.50)
///   GET      /query.lua              phone book values as JSON (needs a session)
///   GET/POST /system/ring_block.lua  the ring block form (needs a session)
///
/// The firmware version of the router pages decides at every request which login scheme
/// answers: below 5.50 only /cgi-bin/webcm, from 5.50 on only /login_sid.lua, which from
/// 7.24 on offers a PBKDF2 challenge to requests with version=2 and an MD5 challenge to all
/// others. Firmware below 5.00 serves the session page of /cgi-bin/webcm as text/html without
/// an XML declaration, as 04.xx routers do. A wrong response blocks every login for 1 s,
/// doubled on each further refused attempt up to 320 s; attempts while blocked are refused
/// unchecked and double the block as well. /query.lua splits its query at "&" only, as the router
/// does: every name=path pair must be a parameter of its own.
/// Every value can be changed while the server runs; the routes stay valid when
/// this object goes before the server.
class TWebUiSim
{
    Q_DISABLE_COPY_MOVE(TWebUiSim)

public:
    static inline const QByteArray kLoginPath = "/login_sid.lua";
    static inline const QByteArray kWebcmPath = "/cgi-bin/webcm";
    static inline const QByteArray kQueryPath = "/query.lua";
    static inline const QByteArray kRingBlockPath = "/system/ring_block.lua";
    /// The session id that stands for no session.
    static inline const QByteArray kNoSession = "0000000000000000";
    static inline const QByteArray kDefaultUserName = "admin";
    static inline const QString kDefaultPassword = QStringLiteral("geheim");
    static constexpr int kMaxBlockSeconds = 320;

    /// Adds the routes to aWeb, with the default user, the demo phone book and an active
    /// ring block from 22:00 to 06:30. The login scheme follows aPages' firmware version.
    TWebUiSim(TWebSim &aWeb, TRouterPages &aPages);
    ~TWebUiSim();

    /// Replaces the users; the first is the one an empty user name means and the only one
    /// the older login scheme knows. Running sessions stay.
    void SetUsers(const QList<TSimUser> &aUsers);
    /// The users as set now.
    QList<TSimUser> Users() const;
    /// The default user "admin" with password "geheim" and the rights Dial and BoxAdmin.
    static TSimUser DefaultUser();

    /// Sets the iteration counts of the two PBKDF2 rounds (default 10000 and 2000).
    void SetPbkdf2Iterations(int aIter1, int aIter2);
    /// Sets the block after the first failed login, in seconds (default 1; 0: never block).
    void SetFirstBlockSeconds(int aSeconds);
    /// The seconds the login block lasts from now, rounded up; 0 when logins are allowed.
    int BlockSeconds() const;
    /// Number of sessions not ended.
    int ActiveSessions() const;
    /// Number of login attempts so far, blocked ones included.
    int LoginAttempts() const;
    /// Ends every session, as the router does after its idle time.
    void EndSessions();
    /// Ends every session once aCount more queries were answered, as the router's idle time
    /// does in the middle of a long read; 0 or less: never.
    void EndSessionsAfterQueries(int aCount);

    /// Replaces the phone book.
    void SetPhoneBook(const QList<TSimPhoneEntry> &aBook);
    /// The phone book as served now.
    QList<TSimPhoneEntry> PhoneBook() const;
    /// The demo's phone book: seven entries with umlauts, quotes, internal numbers and an
    /// entry without a number; its numbers are the ones the demo calls use.
    static QList<TSimPhoneEntry> DemoPhoneBook();
    /// A phone book of aCount entries "Kontakt 1", …; every fifth is an internal number.
    static QList<TSimPhoneEntry> GeneratedPhoneBook(int aCount);

    /// Whether query answers write non-ASCII characters as \uXXXX (default false: as UTF-8).
    void SetJsonEscapeNonAscii(bool aEscape);
    /// Writes aText as the raw JSON value of the entry count instead of the real count;
    /// nullopt returns to the real one.
    void SetCountText(const std::optional<QByteArray> &aText);
    /// Answers every query of a valid session with aResponse instead; nullopt returns to
    /// the JSON answers.
    void SetQueryResponse(const std::optional<TWebResponse> &aResponse);

    /// Serves aText as the session page of /login_sid.lua instead (bad XML included), for
    /// every request and without any change of state; nullopt returns to the real page.
    void SetSessionPageText(const std::optional<QByteArray> &aText);

    /// The ring block as stored now.
    TSimRingBlock RingBlock() const;
    /// Stores aBlock as the ring block.
    void SetRingBlock(const TSimRingBlock &aBlock);
    /// Serves aText as the ring block page instead (a form posted to it still changes the
    /// block); nullopt returns to the generated page.
    void SetRingBlockPageText(const std::optional<QByteArray> &aText);

    /// The MD5 response to aChallenge for aPassword: "<challenge>-<MD5 of the UTF-16LE bytes
    /// of challenge-password, in hex>".
    static QByteArray Md5Response(const QByteArray &aChallenge, const QString &aPassword);
    /// The PBKDF2 response to aChallenge ("2$iter1$salt1$iter2$salt2") for aPassword:
    /// "<salt2>$<hex of the two PBKDF2-HMAC-SHA256 rounds>". Empty when aChallenge has not
    /// that form.
    static QByteArray Pbkdf2Response(const QByteArray &aChallenge, const QString &aPassword);

private:
    struct TState;

    std::shared_ptr<TState> fState;
};
