// The proxy decision both of the service's clients follow.
#include "platform/net/proxychoice.h"

#include <QNetworkProxy>

#include <gtest/gtest.h>

#include <map>

// The table names only the settings each row has.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace kivo::platform {
namespace {

struct Decision {
    std::string service = "https://wb.corp.example:8443";
    std::string configured;
    std::map<std::string, std::string> env;
    std::string desktop;
    std::string proxy;
    std::string from;
};

TEST(ChooseProxy, TheFirstSettingThatSpeaksDecides) {
    const Decision table[] = {
        // nothing set anywhere
        {.proxy = "", .from = "the desktop"},
        {.desktop = "http://desk:8080", .proxy = "http://desk:8080", .from = "the desktop"},
        // the option over everything; "none" in any case; no scheme means http
        {.configured = "opt:3128", .env = {{"https_proxy", "http://env:1"}}, .proxy = "http://opt:3128", .from = "--proxy"},
        {.configured = " NONE ", .env = {{"https_proxy", "http://env:1"}}, .desktop = "http://desk:8080", .from = "--proxy"},
        // the variable for the service's scheme, lower case first, then all_proxy
        {.env = {{"HTTPS_PROXY", "http://upper:1"}}, .proxy = "http://upper:1", .from = "HTTPS_PROXY"},
        {.env = {{"https_proxy", "http://lower:1"}, {"HTTPS_PROXY", "http://upper:1"}}, .proxy = "http://lower:1",
         .from = "https_proxy"},
        {.env = {{"http_proxy", "http://plain:1"}}, .desktop = "http://desk:8080", .proxy = "http://desk:8080",
         .from = "the desktop"},
        {.service = "http://wb.corp.example", .env = {{"http_proxy", "http://plain:1"}, {"https_proxy", "http://s:1"}},
         .proxy = "http://plain:1", .from = "http_proxy"},
        {.env = {{"ALL_PROXY", "socks5://sock:1080"}}, .proxy = "socks5://sock:1080", .from = "ALL_PROXY"},
        // credentials are kept for the clients
        {.env = {{"https_proxy", "http://u:p%40ss@env:1"}}, .proxy = "http://u:p%40ss@env:1", .from = "https_proxy"},
        // a scheme the browser engine cannot use is passed over, for the next setting
        {.configured = "https://tls-proxy:443", .env = {{"https_proxy", "ftp://x:1"}}, .desktop = "http://desk:1",
         .proxy = "http://desk:1", .from = "the desktop"},
        // no_proxy naming the host goes direct, even with the desktop's proxy
        {.env = {{"https_proxy", "http://env:1"}, {"no_proxy", "corp.example"}}, .desktop = "http://desk:1",
         .from = "no_proxy"},
        {.env = {{"https_proxy", "http://env:1"}, {"NO_PROXY", "*"}}, .from = "NO_PROXY"},
        {.env = {{"https_proxy", "http://env:1"}, {"no_proxy", "wb.corp.example:443"}}, .proxy = "http://env:1",
         .from = "https_proxy"},
        // lower case before upper for the exceptions and for plain HTTP too
        {.env = {{"https_proxy", "http://env:1"}, {"no_proxy", "other.example"}, {"NO_PROXY", "*"}},
         .proxy = "http://env:1", .from = "https_proxy"},
        {.service = "http://wb.corp.example", .env = {{"http_proxy", "http://lower:1"}, {"HTTP_PROXY", "http://upper:1"}},
         .proxy = "http://lower:1", .from = "http_proxy"},
        // an https address without a port is on 443
        {.service = "https://wb.corp.example", .env = {{"https_proxy", "http://env:1"}, {"no_proxy", "wb.corp.example:443"}},
         .from = "no_proxy"},
        // a setting without a host is passed over
        {.configured = ":3128", .env = {{"https_proxy", "http://"}}, .desktop = "http://desk:1", .proxy = "http://desk:1",
         .from = "the desktop"},
    };
    for (const Decision& row : table) {
        const ProxyChoice choice = ChooseProxy(
            row.service, row.configured, "--proxy",
            [&](const char* name) {
                const auto it = row.env.find(name);
                return it == row.env.end() ? std::string() : it->second;
            },
            [&](const std::string& url) {
                EXPECT_EQ(url, row.service);
                return row.desktop;
            });
        EXPECT_EQ(choice.proxy, row.proxy) << row.configured << " / " << row.from;
        EXPECT_EQ(choice.from, row.from) << row.configured << " / " << row.proxy;
    }
}

TEST(NoProxyNames, HostsSuffixesPortsAndStar) {
    struct Row {
        const char* list;
        const char* host;
        int port;
        bool names;
    };
    const Row rows[] = {
        {"", "wb.corp.example", 443, false},
        {"*", "anything", 1, true},
        {"corp.example", "wb.corp.example", 443, true},
        {".corp.example", "wb.corp.example", 443, true},
        {"*.corp.example", "wb.corp.example", 443, true},
        {"corp.example", "corp.example", 443, true},
        {"rp.example", "wb.corp.example", 443, false}, // a suffix of the name, not a domain above it
        {"WB.Corp.Example", "wb.corp.EXAMPLE", 443, true},
        {"other.example, wb.corp.example:8443", "wb.corp.example", 8443, true},
        {"wb.corp.example:8443", "wb.corp.example", 443, false},
        {"wb.corp.example:x", "wb.corp.example", 443, false},
        {"localhost 127.0.0.1", "127.0.0.1", 8765, true},
        {"10.0.0.1", "110.0.0.1", 80, false},
        {"::1", "::1", 80, true},
        {"[::1]:80", "::1", 80, true},
        {"[::1]:81", "::1", 80, false},
        {" , ,", "wb.corp.example", 443, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(NoProxyNames(row.list, row.host, row.port), row.names) << row.list << " / " << row.host;
    }
}

TEST(DesktopProxy, KeepsTheKindOfTheDesktopsProxy) {
    // Qt reads the desktop's proxy from the environment on a desktop without a proxy service.
    for (const auto& [set, expected] : {std::pair{"http://desk.corp:3128", "http://desk.corp:3128"},
                                        std::pair{"socks5://sock.corp:1080", "socks5://sock.corp:1080"}}) {
        qputenv("http_proxy", set);
        EXPECT_EQ(DesktopProxy("http://wb.corp.example/desktop"), expected);
    }
    qunsetenv("http_proxy");
}

TEST(ApplicationProxyOf, CarriesTypeHostPortAndDecodedCredentials) {
    EXPECT_EQ(ApplicationProxyOf("").type(), QNetworkProxy::NoProxy);
    const QNetworkProxy http = ApplicationProxyOf("http://kivo:p%40ss@proxy.corp:3128");
    EXPECT_EQ(http.type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(http.hostName(), "proxy.corp");
    EXPECT_EQ(http.port(), 3128);
    EXPECT_EQ(http.user(), "kivo");
    EXPECT_EQ(http.password(), "p@ss");
    EXPECT_EQ(ApplicationProxyOf("http://proxy.corp").port(), 80);
    const QNetworkProxy socks = ApplicationProxyOf("socks5://s.corp");
    EXPECT_EQ(socks.type(), QNetworkProxy::Socks5Proxy);
    EXPECT_EQ(socks.port(), 1080);
}

} // namespace
} // namespace kivo::platform
