// Where an installed program keeps what it writes, and which window system it runs on.
#include "startup/platformchoice.h"
#include "startup/runoptions.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

namespace kivo::startup {
namespace {

namespace fs = std::filesystem;

class WritableData : public ::testing::Test {
protected:
    RunOptions placed() {
        RunOptions options;
        options.appDir = folder_.path();
        options.placeWritableData([this](const char* name) { return env_[name]; },
                                  [this](const fs::path& path) { return !readOnly_.contains(path); });
        return options;
    }

    test::TempFolder folder_{"kivo-options"};
    std::map<std::string, std::string> env_{{"HOME", "/home/lin"}};
    std::set<fs::path> readOnly_;
};

TEST_F(WritableData, AWritableApplicationFolderKeepsBoth) {
    const RunOptions options = placed();
    EXPECT_EQ(options.dataFolder(), folder_.path());
    EXPECT_EQ(options.cacheFolder(), folder_.path());
}

TEST_F(WritableData, AReadOnlyFolderSendsThemToTheUsersFolders) {
    readOnly_.insert(folder_.path());
    RunOptions options = placed();
    EXPECT_EQ(options.dataFolder(), "/home/lin/.config/kivo");
    EXPECT_EQ(options.cacheFolder(), "/home/lin/.cache/kivo");

    env_["XDG_CONFIG_HOME"] = "/xdg/config";
    env_["XDG_CACHE_HOME"] = "relative/cache"; // not absolute: ignored, as desktops do
    options = placed();
    EXPECT_EQ(options.dataFolder(), "/xdg/config/kivo");
    EXPECT_EQ(options.cacheFolder(), "/home/lin/.cache/kivo");
}

TEST_F(WritableData, AFileAlreadyThereDecides) {
    const fs::path file = folder_.path() / "SysRunParameter.ocx";
    std::ofstream(file) << "[SysRunParameter]\n";
    readOnly_.insert(folder_.path()); // the folder is not writable, the user's file is
    EXPECT_EQ(placed().dataFolder(), folder_.path()) << "a user who ran from here keeps the file";
    readOnly_.insert(file);
    EXPECT_EQ(placed().dataFolder(), "/home/lin/.config/kivo");
}

TEST(RunOptionsArguments, AppDirOverridesBothAndVersionIsRead) {
    const RunOptions options = RunOptions::FromArguments({"--app-dir", "/opt/kivo", "--version"});
    EXPECT_EQ(options.dataFolder(), "/opt/kivo");
    EXPECT_EQ(options.cacheFolder(), "/opt/kivo");
    EXPECT_TRUE(options.version);
    EXPECT_FALSE(RunOptions::Version().empty());
}

QProcessEnvironment environment(std::initializer_list<std::pair<QString, QString>> values) {
    QProcessEnvironment env;
    for (const auto& [name, value] : values) {
        env.insert(name, value);
    }
    return env;
}

TEST(PlatformChoice, WaylandSessionsRunOnXWaylandWhenTheyCan) {
    EXPECT_EQ(ChoosePlatform(environment({{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}})).platform, "xcb");
    const PlatformChoice waylandOnly = ChoosePlatform(environment({{"WAYLAND_DISPLAY", "wayland-0"}}));
    EXPECT_EQ(waylandOnly.platform, "");
    EXPECT_TRUE(waylandOnly.why.contains("no shadows"));
    const PlatformChoice chosen = ChoosePlatform(
        environment({{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}}));
    EXPECT_EQ(chosen.platform, "") << "the user's choice stands";
    EXPECT_EQ(chosen.why, "");
    EXPECT_EQ(ChoosePlatform(environment({{"DISPLAY", ":0"}})).platform, "") << "an X session is left alone";
}

} // namespace
} // namespace kivo::startup

#include "startup/networksetup.h"
#include <QNetworkProxy>
#include "startup/runparameters.h"

namespace kivo::startup {
namespace {

// Who names the authority file and the proxy: the options, then the environment, then the run
// parameters an administrator wrote, then the build.
TEST(NetworkSetup, OptionsBeforeEnvironmentBeforeRunParameters) {
    test::TempFolder folder{"kivo-network"};
    const fs::path file = folder.path() / kRunParameterFileName;
    std::map<std::string, std::string> env{{"https_proxy", "http://kivo:secret@env.corp:3128"}};
    const auto choose = [&](const std::vector<std::string>& arguments) {
        RunOptions options = RunOptions::FromArguments(arguments);
        options.baseUrl = "https://wb.corp.example";
        return NetworkSetup::Choose(options, file, [&](const char* name) { return env[name]; });
    };

    NetworkSetup setup = choose({});
    EXPECT_EQ(setup.network.proxy, "http://kivo:secret@env.corp:3128") << "the clients get the credentials";
    EXPECT_EQ(setup.proxyLine(), "proxy http://env.corp:3128 (from https_proxy)") << "never the log";
    EXPECT_EQ(setup.trustLine(), "trust system");

    WriteIniValue(file, kNetworkSection, "CaFile", "/etc/ssl/company.pem");
    WriteIniValue(file, kNetworkSection, "Proxy", "none");
    setup = choose({});
    EXPECT_EQ(setup.proxyLine(), "proxy none (from the run parameters)");
    EXPECT_EQ(setup.trustLine(), "trust system + /etc/ssl/company.pem (from the run parameters)");

    env["KIVO_CA_FILE"] = "/opt/ca.pem";
    setup = choose({"--proxy", "proxy.corp:8080"});
    EXPECT_EQ(setup.network.proxy, "http://proxy.corp:8080");
    EXPECT_EQ(setup.proxyLine(), "proxy http://proxy.corp:8080 (from --proxy)");
    EXPECT_EQ(setup.trustLine(), "trust system + /opt/ca.pem (from KIVO_CA_FILE)");

    setup = choose({"--ca-file=/home/lin/ca.pem", "--proxy=none"});
    EXPECT_EQ(setup.network.caFile, "/home/lin/ca.pem");
    EXPECT_TRUE(setup.network.proxy.empty());
    EXPECT_EQ(setup.proxyFrom, "--proxy");

    // The run's choice reaches the service's own client, not only the browser engine.
    const ProcessState saved = State();
    State().options = RunOptions::FromArguments({"--proxy", "http://run.corp:3128", "--app-dir", folder.path().string()});
    State().options.baseUrl = "https://wb.corp.example";
    NetworkSetup::ForThisRun();
    EXPECT_EQ(State().network.proxy, "http://run.corp:3128");
    EXPECT_EQ(QNetworkProxy::applicationProxy().hostName(), "run.corp");
    State() = saved;
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

} // namespace
} // namespace kivo::startup
