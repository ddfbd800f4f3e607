// boxsim: plays a FRITZ!Box router on 127.0.0.1 for the tests and the demo.
//
//   boxsim [--callmonitor-port N] [--web-port N] [--soap-port N] [--rating-port N]
//          [--web-delivery WAY] [--soap-delivery WAY] [--demo] [--demo-interval MS]
//          [--firmware VERSION] [--login-user NAME] [--login-password PW] [--phonebook N]
//          [--pbkdf2-iterations I1,I2] [--soap-paths current|current-fault|both|older]
//          [--upnp-status on|off]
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
// answer 404. A --firmware below 05.00 serves the older login's session page as text/html
// without a declaration, as 04.xx routers do; a revision suffix ("54.05.29-24296") is read
// as real routers write it. Every port defaults to a free one. Prints one line
// {"ready":true,"callmonitor":PORT,"web":PORT,"soap":PORT,"rating":PORT} when it listens.
// A delivery option makes a server misbehave on purpose, e.g. "chunked=512,pieces=7,pause=2",
// "delay=3000", "cut=100", "silent". Every line read
// from standard input goes to all call monitor clients with CR LF; the input line "!close"
// closes their connections instead, as a restarting router does. --demo repeats a scripted
// sequence of calls. Runs until SIGINT or SIGTERM.

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <optional>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "TCallMonitorSim.h"
#include "TRatingSim.h"
#include "TRouterPages.h"
#include "TWebSim.h"
#include "TWebUiSim.h"

namespace {

std::atomic<bool> gStop{false};

void OnSignal(int)
{
    gStop = true;
}

std::string RouterTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%d.%m.%y %H:%M:%S", &local);
    return text;
}

// one scripted call after another; {} stands for the router's date and time
const std::vector<std::string> kDemoScript{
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
    "  --demo                      repeat a scripted sequence of calls while a client listens\n"
    "  --demo-interval MS          pause between two lines of the demo (default 4000)\n"
    "  --firmware VERSION          firmware version, which selects the login (default 154.07.57)\n"
    "  --login-user NAME           the web interface's user (default admin)\n"
    "  --login-password PW         that user's password (default geheim)\n"
    "  --phonebook N               a generated phone book of N entries instead of the demo's\n"
    "  --pbkdf2-iterations I1,I2   the two PBKDF2 iteration counts (default 10000,2000)\n"
    "  --soap-paths GENERATION     control paths served: current (default), current-fault, both, older\n"
    "  --upnp-status on|off        off: the description and every control path answer 404\n"
    "  -h, --help                  show this help and end\n";

const char *Argument(int &aIndex, int aArgc, char **aArgv)
{
    if (aIndex + 1 >= aArgc) {
        std::fprintf(stderr, "boxsim: %s needs a value\n", aArgv[aIndex]);
        std::exit(2);
    }
    return aArgv[++aIndex];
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
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        else if (option == "--callmonitor-port")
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
        }
        else if (option == "--soap-paths") {
            soapPaths = Argument(i, argc, argv);
            if (soapPaths != "current" && soapPaths != "current-fault" && soapPaths != "both" && soapPaths != "older") {
                std::fprintf(stderr, "boxsim: --soap-paths needs current, current-fault, both or older\n");
                return 2;
            }
        }
        else if (option == "--upnp-status") {
            const std::string value = Argument(i, argc, argv);
            if (value != "on" && value != "off") {
                std::fprintf(stderr, "boxsim: --upnp-status needs on or off\n");
                return 2;
            }
            upnpStatus = value == "on";
        }
        else if (option == "--web-delivery" || option == "--soap-delivery") {
            TWebDelivery delivery;
            if (i + 1 >= argc || !TWebDelivery::Parse(QString::fromLocal8Bit(argv[i + 1]), delivery)) {
                std::fprintf(stderr, "boxsim: %s needs a delivery such as chunked=512,pieces=7,pause=2\n", option.c_str());
                return 2;
            }
            ++i;
            (option == "--web-delivery" ? webDelivery : soapDelivery) = delivery;
        }
        else {
            std::fprintf(stderr, "boxsim: unknown option %s\n%s", option.c_str(), kUsage);
            return 2;
        }
    }

    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    TCallMonitorSim callMonitor;
    if (!callMonitor.Start(callMonitorPort)) {
        std::fprintf(stderr, "boxsim: cannot listen on call monitor port %d: %s\n", callMonitorPort, std::strerror(errno));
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
            std::fprintf(stderr, "boxsim: cannot listen on %s port %d: %s\n", name, service.second, std::strerror(errno));
            return 1;
        }
        readyLine += std::string(",\"") + name + "\":" + std::to_string(service.first->Port());
    }
    readyLine += "}";
    std::printf("%s\n", readyLine.c_str());
    std::fflush(stdout);

    bool inputOpen = true;
    std::string pending;
    size_t demoStep = 0;
    auto nextDemo = std::chrono::steady_clock::now() + std::chrono::milliseconds(demoIntervalMs);
    while (!gStop) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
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
                    if (line == "!close")
                        callMonitor.CloseClients();
                    else
                        callMonitor.Broadcast(line);
                }
            }
        }
        // the script waits for a listener, so a client always sees it from the start
        if (demo && callMonitor.ClientCount() == 0)
            nextDemo = std::chrono::steady_clock::now() + std::chrono::milliseconds(demoIntervalMs);
        else if (demo && std::chrono::steady_clock::now() >= nextDemo) {
            callMonitor.Broadcast(Fill(kDemoScript[demoStep]));
            demoStep = (demoStep + 1) % kDemoScript.size();
            nextDemo += std::chrono::milliseconds(demoIntervalMs);
        }
    }
    callMonitor.Stop();
    return 0;
}
