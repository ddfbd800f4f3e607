// boxsim: plays a FRITZ!Box router on 127.0.0.1 for the tests and the demo.
//
//   boxsim [--callmonitor-port N] [--web-port N] [--soap-port N] [--rating-port N]
//          [--web-delivery WAY] [--soap-delivery WAY] [--demo] [--demo-interval MS]
//          [--firmware VERSION] [--login-user NAME] [--login-password PW] [--phonebook N]
//          [--pbkdf2-iterations I1,I2] [--soap-paths current|current-fault|both|older]
//          [--upnp-status on|off] [--tr64-phonebook NAME=FILE ...] [--tr64-phonebook-ids N]
//          [--tr64-phonebook-delay MS] [--tr64-calllist FILE]
//          [--dialling-help on|off] [--tr64-tls on|off] [--security-port N]
//          [--tls-cert FILE --tls-key FILE] [--security-port-login on|off]
//          [--second-tls-cert FILE --second-tls-key FILE]
//   boxsim --help | -h
//
// The web server serves the status pages and the logged-in web interface (login, phone book
// queries, ring block); the SOAP server the device description and the status actions of
// WANCommonInterfaceConfig, WANDSLLinkConfig and WANIPConnection. --firmware sets the box
// information's version, which also selects the login scheme (below 05.50 the older one,
// from 07.24 on PBKDF2 as well). The router has one user, admin with the password geheim
// unless --login-user and --login-password say otherwise. --phonebook N serves a generated
// phone book of N entries instead of the demo's. --soap-paths chooses the router generation
// of the SOAP service: "current" (the default) serves /igdupnp/control/ and answers the older
// /upnp/control/ paths with 404, "current-fault" answers them with the UPnP fault 401, "both"
// serves both, "older" only /upnp/control/. --upnp-status off plays a router whose owner
// switched the status information over UPnP off: the description and every control path
// answer 404. The SOAP port also serves TR-064 (/tr64desc.xml and its services, see
// TTr64Sim.h) with the digest login of the same user; --tr64-phonebook (once per book, ids
// in the order given) and --tr64-calllist serve files instead of the built-in ones (the call
// list with days=N in its URL only the calls of the last N days, by the system's clock),
// --tr64-phonebook-ids N names N phone books (further ids answered with empty books named
// "Buch N"), --tr64-phonebook-delay MS answers each GetPhonebook and book file MS late,
// --dialling-help off answers the dialling actions with the UPnP fault 820, and every number
// dialled is written to standard output as {"dial":"NUMBER"}, a hang-up as {"hangup":true}.
// The same TR-064 services are served over TLS on the security port (--security-port, a free
// one by default), which GetSecurityPort names, with a self-signed certificate made at the
// start or read from --tls-cert and --tls-key (PEM), so that a test can show the same
// certificate twice or a different one; --tr64-tls off plays an older router without
// TLS, whose GetSecurityPort is answered with a fault. --security-port-login on wants the
// digest login for GetSecurityPort as well (401 without it). --second-tls-cert and
// --second-tls-key serve the same services over TLS on a second port with that certificate
// ("tls2" in the ready line): a router, or somebody on its SOAP port, naming another port
// with another certificate. Every request that reaches the second port is written to
// standard output as {"tls2":"PATH","login":true|false}, login telling whether it carried an
// Authorization header. The input line "!security-port tls2" has GetSecurityPort name the
// second port from then on, "!security-port tls" the first again; each is answered on
// standard output with {"security-port":PORT}.
// A --firmware below 05.00 serves the older login's session page as text/html
// without a declaration, as 04.xx routers do; a revision suffix ("54.05.29-24296") is read
// as real routers write it. Every port defaults to a free one. Prints one line
// {"ready":true,"callmonitor":PORT,"web":PORT,"soap":PORT,"rating":PORT,"tls":PORT} when it
// listens ("tls" only with TLS on).
// A delivery option makes a server misbehave on purpose, e.g. "chunked=512,pieces=7,pause=2",
// "delay=3000", "cut=100", "silent". Every line read
// from standard input goes to all call monitor clients with CR LF; the input line "!close"
// closes their connections instead, as a restarting router does. --demo repeats a scripted
// sequence of calls; a call from a number on the TR-064 call barring list is dropped, as a
// router drops it, and never reaches the call monitor. A call of the demo that rings and ends
// without being answered (RING, then DISCONNECT without CONNECT) leaves a new message on the
// first answering machine (TTamSim.h), as the router's machine takes it: from the caller's
// number (withheld ones too), dated now, with a short tone as its recording; the machine keeps
// the newest 200. Lines typed on standard input leave none. Runs until SIGINT or SIGTERM.

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <map>
#include <optional>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

#include <QFile>

#include "TBarredCalls.h"
#include "TCallMonitorSim.h"
#include "TRatingSim.h"
#include "TRouterPages.h"
#include "TTlsFront.h"
#include "TTr64Sim.h"
#include "TWebSim.h"
#include "TWebUiSim.h"

namespace {

std::atomic<bool> gStop {false};

void OnSignal(int)
{
    gStop = true;
}

std::string RouterTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%d.%m.%y %H:%M:%S", &local);
    return text;
}

// one scripted call after another; {} stands for the router's date and time
const std::vector<std::string> kDemoScript {
    "{};RING;0;0301234567;987654;SIP0;",
    "{};CONNECT;0;1;0301234567;",
    "{};DISCONNECT;0;95;",
    "{};CALL;1;4;987654;0891234567;SIP0;",
    "{};CONNECT;1;4;0891234567;",
    "{};DISCONNECT;1;3725;",
    "{};RING;2;;49987654;SIP1;",
    "{};DISCONNECT;2;0;",
    "{};RING;3;01701234567;987654;SIP0;",
    "{};DISCONNECT;3;0;",
    "{};RING;4;09001234567;987654;SIP0;",
    "{};DISCONNECT;4;0;",
};

// The demo's calls that ring and end unanswered: fed every line in order, it gives the
// caller's number of a call whose DISCONNECT follows its RING without a CONNECT.
class TMissedCalls
{
public:
    std::optional<std::string> Missed(const std::string &aLine)
    {
        std::vector<std::string> fields;
        size_t start = 0;
        for (size_t end; (end = aLine.find(';', start)) != std::string::npos; start = end + 1)
            fields.push_back(aLine.substr(start, end - start));
        if (fields.size() < 3)
            return std::nullopt;
        const std::string &type = fields[1];
        const std::string &id = fields[2];
        if (type == "RING") {
            fRinging[id] = fields.size() > 3 ? fields[3] : std::string();
            return std::nullopt;
        }
        const auto ringing = fRinging.find(id);
        if (ringing == fRinging.end())
            return std::nullopt;
        const std::string number = ringing->second;
        fRinging.erase(ringing);
        if (type == "DISCONNECT")
            return number;
        return std::nullopt;
    }

private:
    std::map<std::string, std::string> fRinging; ///< connection id to the caller's number
};

std::string Fill(const std::string &aTemplate)
{
    std::string line = aTemplate;
    const size_t at = line.find("{}");
    if (at != std::string::npos)
        line.replace(at, 2, RouterTime());
    return line;
}

// one line per option the command line below accepts; a new option gets its line here
const char kUsage[] =
    "Usage: boxsim [OPTION ...]\n"
    "Plays a FRITZ!Box router on 127.0.0.1 until SIGINT or SIGTERM. Every port defaults to a free\n"
    "one; the first line on standard output names them. Each line on standard input goes to the\n"
    "call monitor clients; the line !close drops their connections.\n"
    "\n"
    "  --callmonitor-port N        port of the call monitor\n"
    "  --web-port N                port of the web server: status, box information, web interface\n"
    "  --soap-port N               port of the SOAP service: device description, status actions\n"
    "  --rating-port N             port of the caller-rating service\n"
    "  --web-delivery WAY          a misbehaving web server: delay=3000, cut=100, silent, chunked=512,pieces=7\n"
    "  --soap-delivery WAY         a SOAP service misbehaving in the same ways\n"
    "  --demo                      repeat a scripted sequence of calls while a client listens;\n"
    "                              an unanswered call leaves a message on the answering machine\n"
    "  --demo-interval MS          pause between two lines of the demo (default 4000)\n"
    "  --firmware VERSION          firmware version, which selects the login (default 154.07.57)\n"
    "  --login-user NAME           the web interface's user (default admin)\n"
    "  --login-password PW         that user's password (default geheim)\n"
    "  --phonebook N               a generated phone book of N entries instead of the demo's\n"
    "  --pbkdf2-iterations I1,I2   the two PBKDF2 iteration counts (default 10000,2000)\n"
    "  --soap-paths GENERATION     control paths served: current (default), current-fault, both, older\n"
    "  --upnp-status on|off        off: the description and every control path answer 404\n"
    "  --tr64-phonebook NAME=FILE  a TR-064 phone book named NAME read from FILE (repeatable)\n"
    "  --tr64-phonebook-ids N      name N TR-064 phone books; further ids are empty books\n"
    "  --tr64-phonebook-delay MS   answer each GetPhonebook and phone book file MS late\n"
    "  --tr64-calllist FILE        the TR-064 call list read from FILE\n"
    "  --dialling-help on|off      off: dialling and hanging up answer the UPnP fault 820\n"
    "  --tr64-tls on|off           TR-064 over TLS on the security port (default on)\n"
    "  --security-port N           the TLS port GetSecurityPort names (default a free one)\n"
    "  --tls-cert FILE             the TLS certificate, PEM (default a fresh self-signed one)\n"
    "  --tls-key FILE              the key of --tls-cert, PEM\n"
    "  --security-port-login on|off  on: GetSecurityPort wants the digest login too\n"
    "  --second-tls-cert FILE      a second TLS port with this certificate, PEM (input !security-port tls2)\n"
    "  --second-tls-key FILE       the key of --second-tls-cert, PEM\n"
    "  -h, --help                  show this help and end\n";

const char *Argument(int &aIndex, int aArgc, char **aArgv)
{
    if (aIndex + 1 >= aArgc) {
        std::fprintf(stderr, "boxsim: %s needs a value\n", aArgv[aIndex]);
        std::exit(2);
    }
    return aArgv[++aIndex];
}

// the whole file aPath; nothing, with a line on standard error, when it cannot be read
std::optional<QByteArray> ReadWholeFile(const std::string &aPath)
{
    QFile file(QString::fromLocal8Bit(aPath.c_str()));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "boxsim: cannot read %s: %s\n", aPath.c_str(),
                     file.errorString().toLocal8Bit().constData());
        return std::nullopt;
    }
    return file.readAll();
}

// aText as a JSON string: quotes, backslashes and control characters escaped
std::string JsonString(const QByteArray &aText)
{
    std::string out = "\"";
    for (const char c : aText) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

int IntArgument(int &aIndex, int aArgc, char **aArgv)
{
    return std::atoi(Argument(aIndex, aArgc, aArgv));
}

} // namespace

int main(int argc, char **argv)
{
    int callMonitorPort = 0;
    bool demo = false;
    int demoIntervalMs = 4000;
    int ratingPort = 0;
    int webPort = 0;
    int soapPort = 0;
    std::optional<TWebDelivery> webDelivery;
    std::optional<TWebDelivery> soapDelivery;
    TSimBoxInfo boxInfo;
    TSimUser user = TWebUiSim::DefaultUser();
    std::optional<int> phoneBookSize;
    std::optional<std::pair<int, int>> iterations;
    std::string soapPaths = "current";
    bool upnpStatus = true;
    std::vector<std::pair<std::string, std::string>> tr64Books;
    std::optional<std::string> tr64CallList;
    int tr64ListedBooks = 0;
    int tr64BookDelayMs = 0;
    bool diallingHelp = true;
    int securityPort = 0;
    bool tr64Tls = true;
    std::optional<std::string> tlsCertFile;
    std::optional<std::string> tlsKeyFile;
    bool securityPortLogin = false;
    std::optional<std::string> secondCertFile;
    std::optional<std::string> secondKeyFile;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (option == "--callmonitor-port")
            callMonitorPort = IntArgument(i, argc, argv);
        else if (option == "--demo")
            demo = true;
        else if (option == "--demo-interval")
            demoIntervalMs = IntArgument(i, argc, argv);
        else if (option == "--rating-port")
            ratingPort = IntArgument(i, argc, argv);
        else if (option == "--web-port")
            webPort = IntArgument(i, argc, argv);
        else if (option == "--soap-port")
            soapPort = IntArgument(i, argc, argv);
        else if (option == "--firmware")
            boxInfo.Version = Argument(i, argc, argv);
        else if (option == "--login-user")
            user.Name = Argument(i, argc, argv);
        else if (option == "--login-password")
            user.Password = QString::fromLocal8Bit(Argument(i, argc, argv));
        else if (option == "--phonebook")
            phoneBookSize = IntArgument(i, argc, argv);
        else if (option == "--pbkdf2-iterations") {
            const QList<QByteArray> counts = QByteArray(Argument(i, argc, argv)).split(',');
            if (counts.size() != 2 || counts.at(0).toInt() <= 0 || counts.at(1).toInt() <= 0) {
                std::fprintf(stderr, "boxsim: --pbkdf2-iterations needs two counts such as 10000,2000\n");
                return 2;
            }
            iterations = {counts.at(0).toInt(), counts.at(1).toInt()};
        } else if (option == "--soap-paths") {
            soapPaths = Argument(i, argc, argv);
            if (soapPaths != "current" && soapPaths != "current-fault" && soapPaths != "both" && soapPaths != "older") {
                std::fprintf(stderr, "boxsim: --soap-paths needs current, current-fault, both or older\n");
                return 2;
            }
        } else if (option == "--upnp-status") {
            const std::string value = Argument(i, argc, argv);
            if (value != "on" && value != "off") {
                std::fprintf(stderr, "boxsim: --upnp-status needs on or off\n");
                return 2;
            }
            upnpStatus = value == "on";
        } else if (option == "--tr64-phonebook") {
            const std::string value = Argument(i, argc, argv);
            const size_t equals = value.find('=');
            if (equals == std::string::npos || equals == 0 || equals + 1 == value.size()) {
                std::fprintf(stderr, "boxsim: --tr64-phonebook needs NAME=FILE\n");
                return 2;
            }
            tr64Books.emplace_back(value.substr(0, equals), value.substr(equals + 1));
        } else if (option == "--tr64-phonebook-ids")
            tr64ListedBooks = IntArgument(i, argc, argv);
        else if (option == "--tr64-phonebook-delay")
            tr64BookDelayMs = IntArgument(i, argc, argv);
        else if (option == "--tr64-calllist")
            tr64CallList = Argument(i, argc, argv);
        else if (option == "--dialling-help") {
            const std::string value = Argument(i, argc, argv);
            if (value != "on" && value != "off") {
                std::fprintf(stderr, "boxsim: --dialling-help needs on or off\n");
                return 2;
            }
            diallingHelp = value == "on";
        } else if (option == "--security-port")
            securityPort = IntArgument(i, argc, argv);
        else if (option == "--tr64-tls") {
            const std::string value = Argument(i, argc, argv);
            if (value != "on" && value != "off") {
                std::fprintf(stderr, "boxsim: --tr64-tls needs on or off\n");
                return 2;
            }
            tr64Tls = value == "on";
        } else if (option == "--security-port-login") {
            const std::string value = Argument(i, argc, argv);
            if (value != "on" && value != "off") {
                std::fprintf(stderr, "boxsim: --security-port-login needs on or off\n");
                return 2;
            }
            securityPortLogin = value == "on";
        } else if (option == "--second-tls-cert")
            secondCertFile = Argument(i, argc, argv);
        else if (option == "--second-tls-key")
            secondKeyFile = Argument(i, argc, argv);
        else if (option == "--tls-cert")
            tlsCertFile = Argument(i, argc, argv);
        else if (option == "--tls-key")
            tlsKeyFile = Argument(i, argc, argv);
        else if (option == "--web-delivery" || option == "--soap-delivery") {
            TWebDelivery delivery;
            if (i + 1 >= argc || !TWebDelivery::Parse(QString::fromLocal8Bit(argv[i + 1]), delivery)) {
                std::fprintf(stderr, "boxsim: %s needs a delivery such as chunked=512,pieces=7,pause=2\n",
                             option.c_str());
                return 2;
            }
            ++i;
            (option == "--web-delivery" ? webDelivery : soapDelivery) = delivery;
        } else {
            std::fprintf(stderr, "boxsim: unknown option %s\n%s", option.c_str(), kUsage);
            return 2;
        }
    }

    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    TCallMonitorSim callMonitor;
    if (!callMonitor.Start(callMonitorPort)) {
        std::fprintf(stderr, "boxsim: cannot listen on call monitor port %d: %s\n", callMonitorPort,
                     std::strerror(errno));
        return 1;
    }
    std::string readyLine = "{\"ready\":true,\"callmonitor\":" + std::to_string(callMonitor.Port());

    TWebSim web;
    TWebSim soap;
    TRouterPages routerPages(web, soap);
    routerPages.SetBoxInfo(boxInfo);
    if (soapPaths == "current-fault")
        routerPages.SetOlderPaths(TSimOlderPaths::InvalidAction);
    else if (soapPaths == "both")
        routerPages.SetOlderPaths(TSimOlderPaths::Served);
    else if (soapPaths == "older")
        routerPages.SetNewerControlPath(false);
    routerPages.SetUpnpStatus(upnpStatus);
    TWebUiSim webUi(web, routerPages);
    webUi.SetUsers({user});
    TTr64Sim tr64(soap, user.Name, user.Password.toUtf8());
    if (!tr64Books.empty()) {
        QList<TSimPhonebook> books;
        for (const auto &[name, file] : tr64Books) {
            const std::optional<QByteArray> xml = ReadWholeFile(file);
            if (!xml)
                return 2;
            books.append({QByteArray::fromStdString(name), *xml});
        }
        tr64.SetPhonebooks(books);
    }
    tr64.SetListedPhonebooks(tr64ListedBooks);
    tr64.SetPhonebookDelay(tr64BookDelayMs);
    if (tr64CallList) {
        const std::optional<QByteArray> xml = ReadWholeFile(*tr64CallList);
        if (!xml)
            return 2;
        tr64.SetCallList(*xml);
    }
    tr64.SetDiallingHelp(diallingHelp);
    if (tlsCertFile.has_value() != tlsKeyFile.has_value()) {
        std::fprintf(stderr, "boxsim: --tls-cert and --tls-key go together\n");
        return 2;
    }
    TSimCertificate certificate;
    if (tlsCertFile) {
        const std::optional<QByteArray> pem = ReadWholeFile(*tlsCertFile);
        const std::optional<QByteArray> key = ReadWholeFile(*tlsKeyFile);
        if (!pem || !key)
            return 2;
        certificate = {*pem, *key};
    } else if (tr64Tls) {
        certificate = TSimCertificate::Generate();
    }
    TTlsFront tls;
    if (tr64Tls) {
        tr64.ServeAlsoOn(tls.Inner());
        tls.Inner().SetDelivery(soapDelivery);
        QString reason;
        if (!tls.Start(securityPort, certificate, reason)) {
            std::fprintf(stderr, "boxsim: cannot serve TLS on port %d: %s\n", securityPort,
                         reason.toLocal8Bit().constData());
            return tlsCertFile ? 2 : 1;
        }
        tr64.SetSecurityPort(tls.Port());
    }
    tr64.SetSecurityPortLogin(securityPortLogin);
    if (secondCertFile.has_value() != secondKeyFile.has_value()) {
        std::fprintf(stderr, "boxsim: --second-tls-cert and --second-tls-key go together\n");
        return 2;
    }
    TTlsFront secondTls;
    if (secondCertFile) {
        const std::optional<QByteArray> pem = ReadWholeFile(*secondCertFile);
        const std::optional<QByteArray> key = ReadWholeFile(*secondKeyFile);
        if (!pem || !key)
            return 2;
        tr64.ServeAlsoOn(secondTls.Inner());
        secondTls.Inner().SetRequestObserver([](const TWebRequest &aRequest) {
            const std::string line = "{\"tls2\":" + JsonString(aRequest.Path)
                + ",\"login\":" + (aRequest.Header("Authorization").isEmpty() ? "false" : "true") + "}\n";
            std::fputs(line.c_str(), stdout);
            std::fflush(stdout);
        });
        QString reason;
        if (!secondTls.Start(0, {*pem, *key}, reason)) {
            std::fprintf(stderr, "boxsim: cannot serve the second TLS port: %s\n", reason.toLocal8Bit().constData());
            return 2;
        }
    }
    tr64.SetDialObserver([](const QByteArray &aNumber) {
        const std::string line =
            aNumber.isEmpty() ? std::string("{\"hangup\":true}\n") : "{\"dial\":" + JsonString(aNumber) + "}\n";
        std::fputs(line.c_str(), stdout);
        std::fflush(stdout);
    });
    if (phoneBookSize)
        webUi.SetPhoneBook(TWebUiSim::GeneratedPhoneBook(*phoneBookSize));
    if (iterations)
        webUi.SetPbkdf2Iterations(iterations->first, iterations->second);
    TWebSim ratingServer;
    TRatingSim rating(ratingServer);
    rating.AddDemoAnswers();
    web.SetDelivery(webDelivery);
    soap.SetDelivery(soapDelivery);
    const std::pair<const char *, std::pair<TWebSim *, int>> services[] = {
        {"web", {&web, webPort}}, {"soap", {&soap, soapPort}}, {"rating", {&ratingServer, ratingPort}}};
    for (const auto &[name, service] : services) {
        if (!service.first->Start(service.second)) {
            std::fprintf(stderr, "boxsim: cannot listen on %s port %d: %s\n", name, service.second,
                         std::strerror(errno));
            return 1;
        }
        readyLine += std::string(",\"") + name + "\":" + std::to_string(service.first->Port());
    }
    if (tr64Tls)
        readyLine += ",\"tls\":" + std::to_string(tls.Port());
    if (secondCertFile)
        readyLine += ",\"tls2\":" + std::to_string(secondTls.Port());
    readyLine += "}";
    std::printf("%s\n", readyLine.c_str());
    std::fflush(stdout);

    bool inputOpen = true;
    std::string pending;
    size_t demoStep = 0;
    TBarredCalls barred;
    TMissedCalls missed;
    auto nextDemo = std::chrono::steady_clock::now() + std::chrono::milliseconds(demoIntervalMs);
    while (!gStop) {
        pollfd input {STDIN_FILENO, POLLIN, 0};
        const int ready = inputOpen ? ::poll(&input, 1, 50) : (::usleep(50000), 0);
        if (ready > 0) {
            char buffer[4096];
            const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (got <= 0) {
                inputOpen = false;
            } else {
                pending.append(buffer, size_t(got));
                size_t end;
                while ((end = pending.find('\n')) != std::string::npos) {
                    std::string line = pending.substr(0, end);
                    pending.erase(0, end + 1);
                    if (!line.empty() && line.back() == '\r')
                        line.pop_back();
                    if (line == "!close") {
                        callMonitor.CloseClients();
                    } else if (line == "!security-port tls" || line == "!security-port tls2") {
                        const bool second = line.back() == '2';
                        const int port = second ? (secondCertFile ? secondTls.Port() : 0) : (tr64Tls ? tls.Port() : 0);
                        tr64.SetSecurityPort(port);
                        const std::string answer = "{\"security-port\":" + std::to_string(port) + "}\n";
                        std::fputs(answer.c_str(), stdout);
                        std::fflush(stdout);
                    } else {
                        callMonitor.Broadcast(line);
                    }
                }
            }
        }
        // the script waits for a listener, so a client always sees it from the start
        if (demo && callMonitor.ClientCount() == 0)
            nextDemo = std::chrono::steady_clock::now() + std::chrono::milliseconds(demoIntervalMs);
        else if (demo && std::chrono::steady_clock::now() >= nextDemo) {
            const std::string line = Fill(kDemoScript[demoStep]);
            if (!barred.Dropped(line, tr64)) {
                callMonitor.Broadcast(line);
                if (const std::optional<std::string> number = missed.Missed(line))
                    tr64.Tam().LeaveMessage(0, QByteArray::fromStdString(*number), QByteArray());
            }
            demoStep = (demoStep + 1) % kDemoScript.size();
            nextDemo += std::chrono::milliseconds(demoIntervalMs);
        }
    }
    callMonitor.Stop();
    return 0;
}
